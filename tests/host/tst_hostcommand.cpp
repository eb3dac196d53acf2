// r13-host: what a person at the command line sees when asking for help or when something is wrong.
#include "session/SessionFixture.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace r13;

class tst_HostCommand : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::SessionDatabase> database;
    QTemporaryDir files;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        QFile spaced(files.filePath(QStringLiteral("spaced.txt")));
        QVERIFY(spaced.open(QIODevice::WriteOnly));
        spaced.write(database->connectionText().replace("SERVER NAME=", "SERVER NAME = "));
        QFile notLibrary(files.filePath(QStringLiteral("libnot.so")));
        QVERIFY(notLibrary.open(QIODevice::WriteOnly));
        notLibrary.write("not a library");
#ifndef Q_OS_WIN
        // Help texts name the program as it was called, not as it was built.
        QVERIFY(QFile::link(QStringLiteral(R13_HOST_PROGRAM), files.filePath(QStringLiteral("anfitriao"))));
#endif
    }

    void cleanupTestCase()
    {
        database.reset();
    }

    void help_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("mentions");
        const QString host = QStringLiteral(R13_HOST_PROGRAM);
        const QString name = QFileInfo(host).fileName();
        QTest::newRow("--help") << host << QStringList{QStringLiteral("--help")}
                                << name + QStringLiteral(" <command> [options]") << QStringLiteral("demo-db");
        QTest::newRow("-h") << host << QStringList{QStringLiteral("-h")}
                            << name + QStringLiteral(" <command> [options]") << QStringLiteral("pdf");
        QTest::newRow("demo-db --help")
            << host << QStringList{QStringLiteral("demo-db"), QStringLiteral("--help")}
            << name + QStringLiteral(" demo-db [options] ARQUIVO") << QStringLiteral("--carcasses-per-day");
        QTest::newRow("run --help") << host << QStringList{QStringLiteral("run"), QStringLiteral("--help")}
                                    << name + QStringLiteral(" run [options]")
                                    << QStringLiteral("--modeless");
        QTest::newRow("pdf -h") << host << QStringList{QStringLiteral("pdf"), QStringLiteral("-h")}
                                << name + QStringLiteral(" pdf [options]") << QStringLiteral("--out");
#ifndef Q_OS_WIN
        QTest::newRow("called by another name")
            << files.filePath(QStringLiteral("anfitriao"))
            << QStringList{QStringLiteral("pdf"), QStringLiteral("--help")}
            << QStringLiteral("anfitriao pdf [options]") << QStringLiteral("--connection");
#endif
    }

    // Help goes to the standard output and ends well; its first line shows how to call.
    void help()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QFETCH(QString, mentions);
        QProcess host;
        host.start(program, arguments);
        QVERIFY(host.waitForFinished(120000));
        // Lines end in CR LF on Windows.
        const QString output = QString::fromLocal8Bit(host.readAllStandardOutput()).remove(QLatin1Char('\r'));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(output.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Usage: ") + firstLine);
        QVERIFY2(output.contains(mentions), qPrintable(output));
    }

    void unknownCommandShowsUsage()
    {
        QProcess host;
        host.start(QStringLiteral(R13_HOST_PROGRAM), {QStringLiteral("--ajuda")});
        QVERIFY(host.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitCode(), 2);
        QVERIFY2(errors.startsWith(QStringLiteral("Comando desconhecido: --ajuda")), qPrintable(errors));
        const QString usage = QStringLiteral("Usage: %1 <command> [options]")
                                  .arg(QFileInfo(QStringLiteral(R13_HOST_PROGRAM)).fileName());
        QVERIFY2(errors.contains(usage), qPrintable(errors));
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString library = QStringLiteral(R13_LIBRARY_PATH);
        const QString spaced = QLatin1Char('@') + files.filePath(QStringLiteral("spaced.txt"));
        QTest::newRow("no connection") << QStringList{} << 2 << QStringLiteral("Informe o texto de conexão");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--modo")}
            << 2 << QStringLiteral("modo");
        QTest::newRow("modal and modeless")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--modal"),
                           QStringLiteral("--modeless")}
            << 2 << QStringLiteral("não os dois");
        QTest::newRow("company not a number")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--company"),
                           QStringLiteral("sete")}
            << 2 << QStringLiteral("Valor inválido para --company: sete");
        QTest::newRow("unreadable @FILE")
            << QStringList{QStringLiteral("--connection"),
                           QLatin1Char('@') + files.filePath(QStringLiteral("none.txt"))}
            << 1 << QStringLiteral("Não foi possível ler o arquivo de conexão");
        QTest::newRow("missing library")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           files.filePath(QStringLiteral("none.so"))}
            << 1 << QStringLiteral("Biblioteca não encontrada");
        QTest::newRow("not a library")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           files.filePath(QStringLiteral("libnot.so"))}
            << 1 << QStringLiteral("Não foi possível carregar a biblioteca");
        QTest::newRow("library without the exports")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           QStringLiteral(R13_OTHER_LIBRARY)}
            << 1
            << QStringLiteral(
                   "não exporta DBSyncXE, SetEmpresa, Ex_F_RMapeamentoDesossaV6, LibExit, R13LastError");
        QTest::newRow("connection refused")
            << QStringList{QStringLiteral("--connection"), spaced, QStringLiteral("--library"), library} << 1
            << QStringLiteral("Erro em DBSyncXE: ");
    }

    void run()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess host;
        host.start(QStringLiteral(R13_HOST_PROGRAM), QStringList{QStringLiteral("run")} + arguments);
        QVERIFY(host.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(host.exitCode(), exitCode);
    }
};

QTEST_MAIN(tst_HostCommand)
#include "tst_hostcommand.moc"
