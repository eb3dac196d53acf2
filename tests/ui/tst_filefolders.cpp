#include "platform/DiskSync.h"
#include "ui/FileFolders.h"
#include "ui/SettingsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace r13;

// The last folder a file was written to: offered again at once, written to the settings file on
// a thread of its own (the file and its lock are synced to the disk), in order, and without
// touching the file's other settings.
class tst_FileFolders : public QObject {
    Q_OBJECT

    QTemporaryDir folders;

    QString folder(const QString &name)
    {
        QDir(folders.path()).mkpath(name);
        return QDir(folders.path()).filePath(name);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QDir().mkpath(QFileInfo(ui::userSettingsPath()).absolutePath());
        QFile::remove(ui::userSettingsPath());
    }

    void cleanup()
    {
        ui::waitForSettingWrites();
        platform::setDiskSyncObserver({});
        QFile::remove(ui::userSettingsPath());
    }

    void writtenOffTheCallersThread()
    {
        QMutex mutex;
        QList<QThread *> writers;
        platform::setDiskSyncObserver([&](const char *) {
            const QMutexLocker lock(&mutex);
            writers << QThread::currentThread();
        });
        const QString maio = folder(QStringLiteral("maio"));
        ui::rememberFolder(QDir(maio).filePath(QStringLiteral("mapa.pdf")));
        QCOMPARE(ui::startFolder(), maio);
        ui::waitForSettingWrites();
        {
            const QMutexLocker lock(&mutex);
            QVERIFY(!writers.isEmpty());
            QVERIFY(!writers.contains(QThread::currentThread()));
        }
        QCOMPARE(
            QSettings(ui::userSettingsPath(), QSettings::IniFormat).value("arquivos/ultima-pasta").toString(),
            maio);
    }

    // The person's own settings in the same file (the large-request limits) stay; the last of
    // several folders given in a row is the one kept.
    void laterFolderWinsAndOtherSettingsStay()
    {
        {
            QFile ini(ui::userSettingsPath());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[aviso]\nlinhas=7\npaginas=300\n");
        }
        QStringList given;
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            given << folder(name);
            ui::rememberFolder(QDir(given.last()).filePath(QStringLiteral("mapa.csv")));
        }
        QCOMPARE(ui::startFolder(), given.last());
        ui::waitForSettingWrites();
        QVERIFY(!ui::pendingSetting(ui::userSettingsPath(), QStringLiteral("arquivos/ultima-pasta")));
        const QSettings written(ui::userSettingsPath(), QSettings::IniFormat);
        QCOMPARE(written.value("arquivos/ultima-pasta").toString(), given.last());
        QCOMPARE(written.value("aviso/linhas").toString(), QStringLiteral("7"));
        QCOMPARE(written.value("aviso/paginas").toString(), QStringLiteral("300"));
        QCOMPARE(ui::startFolder(), given.last());
    }
};

QTEST_GUILESS_MAIN(tst_FileFolders)
#include "tst_filefolders.moc"
