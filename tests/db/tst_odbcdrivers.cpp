// Which ODBC driver a connection to the suite's Oracle asks for, and what a user reads when it is
// not there: the installed drivers come from the driver manager, here from an odbcinst.ini of the
// test's own.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OdbcDrivers.h"
#include "db/OracleConnectOptions.h"
#include "support/Exceptions.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace r13::db;

class tst_OdbcDrivers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes odbcinst.ini with `drivers` (none of them has a library) and points the driver
    // manager at it; unixODBC reads the folder once per process.
    bool install(const QStringList &drivers)
    {
        QFile ini(m_dir.filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        for (const QString &name : drivers)
            ini.write(QStringLiteral("[%1]\nDriver=%2/missing-%3.so\n\n")
                          .arg(name, m_dir.path())
                          .arg(drivers.indexOf(name))
                          .toUtf8());
        ini.close();
        qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));
        return true;
    }

    static QString openError()
    {
        Connection connection;
        connection.setParam(ConnectionParams::Database, QStringLiteral("PLANTA"));
        connection.setParam(ConnectionParams::UserName, QStringLiteral("SCOTT"));
        connection.setParam(ConnectionParams::Password, QStringLiteral("tiger"));
        return r13::test::thrownMessage<DbError>([&] { connection.open(); }).value_or(QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qunsetenv("R13_ODBC_DRIVER");
    }

    void choice_data()
    {
        QTest::addColumn<QString>("fromEnvironment");
        QTest::addColumn<QStringList>("oracle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none installed") << "" << QStringList() << defaultOdbcDriver;
        QTest::newRow("exactly one is used")
            << "" << QStringList{"Oracle in OraClient19Home1"} << "Oracle in OraClient19Home1";
        QTest::newRow("two: the default")
            << "" << QStringList{"Oracle in A", "Oracle in B"} << defaultOdbcDriver;
        QTest::newRow("the variable wins") << "Meu Oracle" << QStringList{"Oracle in A"} << "Meu Oracle";
    }

    void choice()
    {
        QFETCH(QString, fromEnvironment);
        QFETCH(QStringList, oracle);
        QFETCH(QString, expected);
        QCOMPARE(chooseOdbcDriver(fromEnvironment, oracle), expected);
    }

    void installedDriversFromTheDriverManager()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows lists its ODBC drivers from the registry, which a test does not install into");
#endif
        QVERIFY(install({QStringLiteral("PostgreSQL Unicode"), QStringLiteral("Oracle in OraClient19Home1"),
                         QStringLiteral("ORACLE 21 ODBC driver")}));
        const QStringList installed = installedOdbcDrivers();
        if (installed.isEmpty())
            QSKIP("no ODBC driver manager (libodbc) on this machine");
        QCOMPARE(installed,
                 QStringList({"PostgreSQL Unicode", "Oracle in OraClient19Home1", "ORACLE 21 ODBC driver"}));
        QCOMPARE(oracleOdbcDrivers(installed),
                 QStringList({"Oracle in OraClient19Home1", "ORACLE 21 ODBC driver"}));
    }

    // The message names what was looked for, how to name another, and what is there.
    void missingDriverMessage_data()
    {
        QTest::addColumn<QStringList>("oracle");
        QTest::addColumn<QString>("lookedFor");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two installed")
            << QStringList{"Oracle in A", "Oracle in B"} << QString::fromLatin1(defaultOdbcDriver)
            << QStringList{"\"Oracle in instantclient\"",
                           "R13_ODBC_DRIVER=", "\"Oracle in A\", \"Oracle in B\""};
        QTest::newRow("none installed")
            << QStringList() << "Meu Oracle"
            << QStringList{"\"Meu Oracle\"", "R13_ODBC_DRIVER=", "Nenhum driver ODBC com \"Oracle\" no nome"};
    }

    void missingDriverMessage()
    {
        QFETCH(QStringList, oracle);
        QFETCH(QString, lookedFor);
        QFETCH(QStringList, expected);
        const OracleConnectOptions options =
            oracleConnectOptions(QStringLiteral("PLANTA"), QStringLiteral("SCOTT"), QStringLiteral("tiger"),
                                 {QStringLiteral("QODBC")}, lookedFor);
        const QString message =
            r13::db::missingDriverMessage(QStringLiteral("PLANTA"), options, lookedFor, oracle);
        for (const QString &part : expected)
            QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("tiger")), qPrintable(message));
    }

    // The one installed Oracle driver is the one a connection asks for.
    void connectionUsesTheOneInstalledDriver()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows lists its ODBC drivers from the registry, which a test does not install into");
#endif
        if (!QSqlDatabase::drivers().contains(QStringLiteral("QODBC")))
            QSKIP("Qt's ODBC driver QODBC is not installed (scripts/install-deps.sh installs it)");
        if (QSqlDatabase::drivers().contains(QStringLiteral("QOCI")))
            QSKIP("Qt's Oracle driver is installed here, so connections do not take the ODBC path");
        if (installedOdbcDrivers().isEmpty())
            QSKIP("no ODBC driver manager (libodbc) on this machine");
        QVERIFY(install({QStringLiteral("Oracle in OraClient19Home1")}));
        const QStringList oracle = oracleOdbcDrivers(installedOdbcDrivers());
        QCOMPARE(oracle, QStringList{QStringLiteral("Oracle in OraClient19Home1")});
        QString error = openError();
        QCOMPARE(odbcDriverSetting(), oracle.first());
        QVERIFY2(error.contains(QStringLiteral("driver ODBC \"Oracle in OraClient19Home1\"")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("R13_ODBC_DRIVER")), qPrintable(error));
        qputenv("R13_ODBC_DRIVER", "Oracle in XE");
        error = openError();
        qunsetenv("R13_ODBC_DRIVER");
        QVERIFY2(error.contains(QStringLiteral("\"Oracle in XE\"")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("\"Oracle in OraClient19Home1\"")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(tst_OdbcDrivers)
#include "tst_odbcdrivers.moc"
