// r13-host run: what a person at the command line sees when something is wrong.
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
    }

    void cleanupTestCase() { database.reset(); }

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
