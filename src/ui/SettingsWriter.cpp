#include "ui/SettingsWriter.h"

#include "platform/DiskSync.h"

#include <QMutex>
#include <QSettings>
#include <QThreadPool>
#include <map>
#include <utility>

namespace r13::ui {

namespace {

using SettingKey = std::pair<QString, QString>; // file, key

struct Pending {
    QVariant value;
    quint64 serial = 0; // tells the writer whether a newer value came while it wrote
};

struct Queue {
    QMutex mutex;
    std::map<SettingKey, Pending> pending;
    quint64 serial = 0;
    QThreadPool thread;

    Queue() { thread.setMaxThreadCount(1); }
};

Queue &queue()
{
    static Queue instance;
    return instance;
}

// Writes the newest value queued for `setting`; stays queued until written, so that
// pendingSetting answers for it meanwhile.
void writeNewest(const SettingKey &setting)
{
    Queue &q = queue();
    Pending newest;
    {
        const QMutexLocker lock(&q.mutex);
        const auto found = q.pending.find(setting);
        if (found == q.pending.end())
            return; // an earlier run wrote it
        newest = found->second;
    }
    {
        QSettings settings(setting.first, QSettings::IniFormat);
        settings.setValue(setting.second, newest.value);
        platform::beforeDiskSync("settings file");
        settings.sync();
    }
    const QMutexLocker lock(&q.mutex);
    const auto found = q.pending.find(setting);
    if (found != q.pending.end() && found->second.serial == newest.serial)
        q.pending.erase(found);
}

} // namespace

void writeSettingAside(const QString &path, const QString &key, const QVariant &value)
{
    Queue &q = queue();
    SettingKey setting{path, key};
    {
        const QMutexLocker lock(&q.mutex);
        q.pending[setting] = Pending{value, ++q.serial};
    }
    // One thread at most: runs start in the order queued.
    q.thread.start([setting = std::move(setting)] { writeNewest(setting); });
}

std::optional<QVariant> pendingSetting(const QString &path, const QString &key)
{
    Queue &q = queue();
    const QMutexLocker lock(&q.mutex);
    const auto found = q.pending.find(SettingKey{path, key});
    if (found == q.pending.end())
        return std::nullopt;
    return found->second.value;
}

void waitForSettingWrites()
{
    queue().thread.waitForDone();
}

} // namespace r13::ui
