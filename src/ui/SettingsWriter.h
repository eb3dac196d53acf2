#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace r13::ui {

// Writes values of INI settings files on a thread of its own: QSettings syncs the file and its
// lock to the disk, which on a slow or network disk would hold up the window's thread. One value at
// a time, in the order given; a later value for the same file and key replaces one not written yet.
// A write that fails leaves the file as it was (QSettings replaces it whole).

// Queues `value` for `key` of the INI file `path` and returns at once.
void writeSettingAside(const QString &path, const QString &key, const QVariant &value);

// The value queued for `key` of `path` and not written yet, if any: what the file will hold.
std::optional<QVariant> pendingSetting(const QString &path, const QString &key);

// Waits until every queued value is written (before the library stops).
void waitForSettingWrites();

} // namespace r13::ui
