// The built shared library, loaded with the system's loader by a host without Qt in a child
// process and reached only through its exports.
#include "formats/DateTexts.h"
#include "session/SessionFixture.h"
#include "support/DemoPlantFile.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace r13;

class tst_SharedLibrary : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::SessionDatabase> database;
    std::unique_ptr<test::RolePasswordScope> rolePassword;
    QTemporaryDir files;

    QString writeText(const QString &name, const QByteArray &text) const
    {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    // Runs the probe host with the steps; gives its output lines, or fails the test.
    static QStringList runHost(const QStringList &steps, const QStringList &environment = {},
                               int timeoutMs = 240000)
    {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The probe reads every result: no box, no structured exception on Windows.
        env.insert(QStringLiteral("R13_FALHAS"), QStringLiteral("resultado"));
        for (const QString &variable : environment)
            env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        host.setProcessEnvironment(env);
        // Text: the probe's lines end in CR LF on Windows.
        host.start(QStringLiteral(R13_HOST_PROBE), QStringList{QStringLiteral(R13_LIBRARY_PATH)} + steps,
                   QIODevice::ReadWrite | QIODevice::Text);
        if (!host.waitForFinished(timeoutMs)) {
            host.kill();
            host.waitForFinished();
            qWarning("the host did not finish: %s", host.readAllStandardError().constData());
            return {QStringLiteral("<timeout>")};
        }
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QStringList lines = QString::fromLocal8Bit(host.readAllStandardOutput()).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        if (host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0) {
            qWarning("host exit code %d:\n%s", host.exitCode(), qPrintable(errors));
            lines << QStringLiteral("<exit %1>").arg(host.exitCode());
        }
        return lines;
    }

    // The environment entry that turns the child's leak check off.
    static QString noLeakCheck()
    {
        QString options = qEnvironmentVariable("ASAN_OPTIONS");
        options += QLatin1String(options.isEmpty() ? "" : ":") + QLatin1String("detect_leaks=0");
        return QStringLiteral("ASAN_OPTIONS=") + options;
    }

    // A library that never started is unloaded together with the Qt libraries it brought (only a
    // started one pins them); what those allocated while loading has no owner left that the leak
    // checker could see. That is Qt's, not ours.
    static QString unstartedUnload() { return noLeakCheck(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        // The child inherits it: the library reads the role password from its setting.
        rolePassword = std::make_unique<test::RolePasswordScope>(suitedb::test::kRolePassword);
    }

    void cleanupTestCase()
    {
        rolePassword.reset();
        database.reset();
    }

    void onlyTheExportsAreVisible()
    {
        const QStringList lines =
            runHost({QStringLiteral("load"), QStringLiteral("hidden:_ZN3r134host12startLibraryEv"),
                     QStringLiteral("hidden:_ZN3r137session14Global_LibraryE"), QStringLiteral("exit"),
                     QStringLiteral("unload")},
                    {unstartedUnload()});
        QCOMPARE(lines, (QStringList{QStringLiteral("load 0 "), QStringLiteral("hidden 1"),
                                     QStringLiteral("hidden 1"), QStringLiteral("exit 0 "),
                                     QStringLiteral("unload 0")}));
    }

    void hostCallingOrder()
    {
        const QString good =
            writeText(QStringLiteral("good.txt"),
                      QStringLiteral("server name=%1\r\nuser name=%2\r\npassword=%3\r\n"
                                     "default company=1\r\n")
                          .arg(database->databaseName(), suitedb::test::kUser, suitedb::test::kPassword)
                          .toLocal8Bit());
        const QString spaced =
            writeText(QStringLiteral("spaced.txt"),
                      database->connectionText().replace("SERVER NAME=", "SERVER NAME = "));
        const QStringList lines =
            runHost({QStringLiteral("load"), QStringLiteral("connect-null"),
                     QStringLiteral("connect:") + spaced, QStringLiteral("connect:") + good,
                     QStringLiteral("company:2"), QStringLiteral("modeless"), QStringLiteral("modeless"),
                     QStringLiteral("exit"), QStringLiteral("exit"), QStringLiteral("unload")});
        QCOMPARE(lines.size(), 10);
        QVERIFY2(lines[1].startsWith(QStringLiteral("connect-null 1 ")) && lines[1].size() > 20,
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("connect 1 ")) && lines[2].size() > 12,
                 qPrintable(lines[2]));
        QCOMPARE(lines.mid(3), (QStringList{QStringLiteral("connect 0 "), QStringLiteral("company 0 "),
                                            QStringLiteral("modeless 0 "), QStringLiteral("modeless 0 "),
                                            QStringLiteral("exit 0 "), QStringLiteral("exit 0 "),
                                            QStringLiteral("unload 0")}));
    }

    // A host that exits after LibExit without unloading the library: no crash at exit. (Qt's
    // libraries stay pinned, so their own caches are left to the system: no leak check here.)
    void hostExitsWithoutUnloading()
    {
        const QString text = writeText(QStringLiteral("exit.txt"), database->connectionText());
        const QStringList lines = runHost({QStringLiteral("load"), QStringLiteral("connect:") + text,
                                           QStringLiteral("modeless"), QStringLiteral("exit")},
                                          {noLeakCheck()});
        QCOMPARE(lines, (QStringList{QStringLiteral("load 0 "), QStringLiteral("connect 0 "),
                                     QStringLiteral("modeless 0 "), QStringLiteral("exit 0 ")}));
    }

    // Loading starts nothing, so a load and an unload leave nothing behind. A host that
    // unloads the library while it runs, without LibExit, finds it still loaded (its Qt objects
    // still point into its code) and exits cleanly.
    void loadAloneAndUnloadWithoutLibExit()
    {
        QCOMPARE(runHost({QStringLiteral("load"), QStringLiteral("unload")}, {unstartedUnload()}),
                 (QStringList{QStringLiteral("load 0 "), QStringLiteral("unload 0")}));
        // What stays behind is left to the system on purpose: no leak check for that run.
        const QString text = writeText(QStringLiteral("nolibexit.txt"), database->connectionText());
        QCOMPARE(runHost({QStringLiteral("load"), QStringLiteral("connect:") + text,
                          QStringLiteral("modeless"), QStringLiteral("unload")},
                         {noLeakCheck()}),
                 (QStringList{QStringLiteral("load 0 "), QStringLiteral("connect 0 "),
                              QStringLiteral("modeless 0 "), QStringLiteral("unload 1")}));
    }

    // Writing a report runs every per-row routine of the embedded database (dates formatted by
    // the statement among them); none may keep the library loaded once the host unloads it, or
    // the next load finds the library already finished.
    void reportThenUnloadAndLoadAgain()
    {
        test::DemoPlantFile plant;
        plant.create(1, 20);
        const QString text = writeText(QStringLiteral("plant.txt"), plant.connectionText());
        const QString options = writeText(QStringLiteral("options.txt"),
                                          QStringLiteral("abate=%1")
                                              .arg(formats::formatFixedDate(test::DemoPlantFile::lastDay()))
                                              .toLocal8Bit());
        const QString out = files.filePath(QStringLiteral("cycle.pdf"));
        const QStringList cycle{QStringLiteral("load"),      QStringLiteral("connect:") + text,
                                QStringLiteral("company:1"), QStringLiteral("pdf:%1|%2").arg(options, out),
                                QStringLiteral("exit"),      QStringLiteral("unload")};
        const QStringList expected{QStringLiteral("load 0 "),    QStringLiteral("connect 0 "),
                                   QStringLiteral("company 0 "), QStringLiteral("pdf 0 "),
                                   QStringLiteral("exit 0 "),    QStringLiteral("unload 0")};
        QCOMPARE(runHost(cycle + cycle, {QStringLiteral("R13_ROLE_PASSWORD=") + plant.options.rolePassword}),
                 expected + expected);
        QVERIFY(QFileInfo(out).size() > 1000);
    }

    // Each cycle creates and destroys the library's own application object; in the sanitizer
    // build the child's leak check fails the run if anything is left behind.
    void loadConnectExitUnload50Times()
    {
        const QString text = writeText(QStringLiteral("cycle.txt"), database->connectionText());
        QCOMPARE(runHost({QStringLiteral("cycles:50:") + text}), QStringList{QStringLiteral("cycles 0")});
    }
};

QTEST_MAIN(tst_SharedLibrary)
#include "tst_sharedlibrary.moc"
