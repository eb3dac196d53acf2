#pragma once

#include <QDateTime>
#include <QString>

class QFileDialog;
class QWidget;

namespace r13::ui {

// Qt's own file dialog writes sizes and dates in the system's formats, whatever the application's
// locale ("1.14 MiB", "18 Dec 2026 01:35:24" under LANG=C): its Size and Modified columns are
// written as Brazilians write them ("1,14 MB", "18/12/2026 01:35"). A system's own dialog (on
// Windows) keeps its formats.
void useBrazilianFileFormats(QFileDialog *dialog);

// QFileDialog::getSaveFileName with those formats; empty when the person cancels. As it goes, Qt's
// dialog writes its own state to Qt's settings file of the user ("QtProject"), synced to the disk,
// on the window's thread: Qt has no switch for that, and sending it elsewhere (QSettings::setPath)
// would move the whole host's settings with it.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter);

// The texts of those columns for a file of `bytes` modified at `modified` (local time).
QString brazilianFileSize(qint64 bytes);
QString brazilianFileTime(const QDateTime &modified);

} // namespace r13::ui
