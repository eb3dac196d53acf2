/*
 * Exercises opening, refusing and closing a Connection against an embedded database that one
 * fixture creates for the whole class. Each test builds its own Connection, so no open state
 * passes between tests; only the fixture's folder and files are shared. Besides success or
 * failure, the tests pin that the QSqlDatabase registration is gone after a close or a failed
 * open, and that error texts do not give the password away. initTestCase has to succeed first,
 * because Qt Test skips the other tests when it fails.
 */
#include "DbTestHelpers.h"
#include "db/Query.h"
#include "suitedb/EmbeddedSession.h"
#include "support/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>

using namespace r13::db;

class tst_Connection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensTheEmbeddedDatabase();
    void eachConnectionHasItsOwnName();
    void failures_data();
    void failures();
    void refusalDoesNotDependOnPassword_data();
    void refusalDoesNotDependOnPassword();
    void oracleFailureHidesPassword();
    void parameterChangeClosesOpenConnection();
    void connectEvents();
    void throwingAfterConnectLeavesClosed();
    void statementOnClosedConnection();

private:
    // Built once in initTestCase. Its folder also receives the texto.db file that failures()
    // writes.
    EmbeddedFixture m_fixture;
};

void tst_Connection::initTestCase()
{
    QVERIFY(m_fixture.create());
}

void tst_Connection::opensTheEmbeddedDatabase()
{
    Connection c;
    m_fixture.configure(c);
    // The driver is chosen from the Database parameter alone, so the choice can be checked before
    // anything is opened.
    QCOMPARE(Connection::driverFor(c.param(ConnectionParams::Database)), Connection::Driver::Embedded);
    QVERIFY_DB(c.open());
    QVERIFY(c.isOpen());
    QVERIFY(c.embeddedSession());
    QCOMPARE(c.embeddedSession()->user(), EmbeddedFixture::user);
    Query q(c, {QStringLiteral("SELECT 1 AS UM FROM DUAL")});
    QVERIFY_DB(q.open());
    QCOMPARE(q.fieldByName(QStringLiteral("UM")).asInt(), 1);
    QVERIFY_DB(c.open()); // opening an open connection changes nothing
    c.close();
    QVERIFY(!c.isOpen());
    // isOpen() would not show a registration left behind: QSqlDatabase keeps named connections in
    // a process-wide list until they are removed.
    QVERIFY(!QSqlDatabase::contains(c.connectionName()));
}

void tst_Connection::eachConnectionHasItsOwnName()
{
    // Declared outside the block because both connections are destroyed at its end. The last check
    // then shows that destruction, without a call to close(), removes the registration.
    QString name;
    {
        Connection a;
        Connection b;
        m_fixture.configure(a);
        m_fixture.configure(b);
        QVERIFY_DB(a.open());
        QVERIFY_DB(b.open());
        // Qt replaces an existing connection when a second one is added under the same name, so
        // two objects sharing a name would disturb each other.
        QVERIFY(a.connectionName() != b.connectionName());
        name = a.connectionName();
        QVERIFY(QSqlDatabase::contains(name));
    }
    QVERIFY(!QSqlDatabase::contains(name));
}

void tst_Connection::failures_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");

    const QString missing = m_fixture.folder() + QStringLiteral("/nao_existe.db");
    QTest::newRow("missing file") << QStringLiteral("sqlite:") + missing << EmbeddedFixture::user
                                  << EmbeddedFixture::password << QDir::toNativeSeparators(missing);
    QTest::newRow("folder, not a file")
        << QStringLiteral("sqlite:") + m_fixture.folder() << EmbeddedFixture::user
        << EmbeddedFixture::password << QStringLiteral("não é um arquivo");
    QTest::newRow("empty path") << QStringLiteral("sqlite:") << EmbeddedFixture::user
                                << EmbeddedFixture::password << QStringLiteral("não informado");
    // failures() writes this text file before each row, so the file exists but holds no database.
    // Any ORA- code is accepted.
    QTest::newRow("not a suite database")
        << QStringLiteral("sqlite:") + m_fixture.folder() + QStringLiteral("/texto.db")
        << EmbeddedFixture::user << EmbeddedFixture::password << QStringLiteral("ORA-");
    // This row and the two after it expect the same code, so the code does not tell whether the
    // user or the password was wrong.
    QTest::newRow("wrong user") << QStringLiteral("sqlite:") + m_fixture.path() << QStringLiteral("NINGUEM")
                                << EmbeddedFixture::password << QStringLiteral("ORA-01017");
    QTest::newRow("wrong password") << QStringLiteral("sqlite:") + m_fixture.path() << EmbeddedFixture::user
                                    << QStringLiteral("Errada#Senha99") << QStringLiteral("ORA-01017");
    QTest::newRow("password is case-sensitive")
        << QStringLiteral("sqlite:") + m_fixture.path() << QStringLiteral("operador")
        << QStringLiteral("senha#forte42") << QStringLiteral("ORA-01017");
}

void tst_Connection::failures()
{
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    {
        // The block ends the life of the QFile, which flushes and closes it before the connection
        // tries to read it.
        QFile text(m_fixture.folder() + QStringLiteral("/texto.db"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("isto não é um banco de dados\n");
    }
    Connection c;
    c.setParam(ConnectionParams::Database, database);
    c.setParam(ConnectionParams::UserName, user);
    c.setParam(ConnectionParams::Password, password);
    QString error;
    QVERIFY_DB_ERROR(c.open(), error);
    QVERIFY2(error.contains(expected), qPrintable(error));
    // Ignoring case also catches a password repeated in upper or lower case. A row with an empty
    // password would fail here, since every string contains the empty one.
    QVERIFY2(!error.contains(password, Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(!c.isOpen());
    QVERIFY(!QSqlDatabase::contains(c.connectionName()));
    // SQLite creates a missing file by default when it opens one, so this guards against a failed
    // attempt leaving an empty database behind.
    QVERIFY(!QFile::exists(m_fixture.folder() + QStringLiteral("/nao_existe.db")));
}

void tst_Connection::refusalDoesNotDependOnPassword_data()
{
    QTest::addColumn<QString>("password");
    // Words and pieces of the refusal itself: masking them would tell the password.
    QTest::newRow("senha") << QStringLiteral("senha");
    QTest::newRow("usuário/senha") << QStringLiteral("usuário/senha");
    QTest::newRow("logon") << QStringLiteral("logon");
    QTest::newRow("error code") << QStringLiteral("ORA-01017");
    QTest::newRow("unrelated") << QStringLiteral("Errada#Senha99");
}

// A wrong password gets the very same message, whatever it is.
void tst_Connection::refusalDoesNotDependOnPassword()
{
    QFETCH(QString, password);
    // Makes one login attempt on its own Connection and joins what(), message() and driverText()
    // with a bar, so one comparison covers all three. Without a DbError it returns a null string.
    const auto refusal = [this](const QString &pass) {
        Connection c;
        m_fixture.configure(c, EmbeddedFixture::user, pass);
        const auto e = r13::test::thrown<DbError>([&] { c.open(); });
        return e ? QString::fromUtf8(e->what()) + QLatin1Char('|') + e->message() + QLatin1Char('|') +
                       e->driverText()
                 : QString();
    };
    const QString expected = refusal(QStringLiteral("outra-senha-qualquer"));
    // Checked first because two attempts that both failed to throw would compare equal as null
    // strings.
    QVERIFY(expected.contains(QStringLiteral("ORA-01017: nome do usuário/senha inválido")));
    QCOMPARE(refusal(password), expected);
}

void tst_Connection::oracleFailureHidesPassword()
{
    // No Oracle client here: whichever driver is tried, the attempt fails, and its message
    // must not carry the password.
    Connection c;
    c.setParam(ConnectionParams::Database, QStringLiteral("PLANTA_INEXISTENTE"));
    c.setParam(ConnectionParams::UserName, QStringLiteral("SCOTT"));
    c.setParam(ConnectionParams::Password, QStringLiteral("Tigre#Secreto77"));
    // A text without the sqlite: prefix must select Oracle; otherwise the failure below would come
    // from the embedded path and prove nothing about this one.
    QCOMPARE(Connection::driverFor(c.param(ConnectionParams::Database)), Connection::Driver::Oracle);
    QString error;
    QVERIFY_DB_ERROR(c.open(), error);
    QVERIFY2(error.contains(QStringLiteral("PLANTA_INEXISTENTE")), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("Tigre#Secreto77")), qPrintable(error));
    QVERIFY(!c.isOpen());
}

void tst_Connection::parameterChangeClosesOpenConnection()
{
    Connection c;
    m_fixture.configure(c);
    QVERIFY_DB(c.open());
    // setParam, removeParam and setParams must each close an open connection, so the test reopens
    // before each one. The name is written in three letter cases, which must all mean the same
    // parameter.
    c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("3"));
    QVERIFY(!c.isOpen());
    QCOMPARE(c.param(QStringLiteral("default company")), QStringLiteral("3"));
    QVERIFY_DB(c.open());
    c.removeParam(QStringLiteral("Default Company"));
    QVERIFY(!c.isOpen());
    QVERIFY(!c.params().contains(QStringLiteral("DEFAULT COMPANY")));
    QVERIFY_DB(c.open());
    // The list passed in equals the one already set, and the connection still has to close.
    c.setParams(c.params());
    QVERIFY(!c.isOpen());
}

void tst_Connection::connectEvents()
{
    Connection c;
    QStringList order;
    // The connection gets its parameters only inside this handler, so open() has to read them
    // after calling it.
    c.setBeforeConnect([&](Connection &self) {
        order << QStringLiteral("before");
        // The worker connection copies the main one's list here; the copy must be used.
        m_fixture.configure(self);
    });
    // Runs a query, so the connection must already be usable when it is called. It adds two
    // entries to the one from the first handler: three per open, six after the second.
    c.setAfterConnect([&](Connection &self) {
        order << QStringLiteral("after");
        Query q(self, {QStringLiteral("SELECT 2 AS DOIS FROM DUAL")});
        q.open();
        order << q.field(0).asString();
    });
    QVERIFY_DB(c.open());
    QCOMPARE(order, (QStringList{"before", "after", "2"}));
    c.close();
    QVERIFY_DB(c.open()); // the set-up runs on every open
    QCOMPARE(order.size(), 6);
}

void tst_Connection::throwingAfterConnectLeavesClosed()
{
    Connection c;
    m_fixture.configure(c);
    // The missing table makes the query throw while the connection is already up. open() must pass
    // that error on and also undo the connection and its registration.
    c.setAfterConnect([](Connection &self) {
        Query q(self, {QStringLiteral("SELECT * FROM NAO_EXISTE")});
        q.open();
    });
    QString error;
    QVERIFY_DB_ERROR(c.open(), error);
    QVERIFY2(error.contains(QStringLiteral("NAO_EXISTE"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(!c.isOpen());
    QVERIFY(!QSqlDatabase::contains(c.connectionName()));
}

void tst_Connection::statementOnClosedConnection()
{
    Connection c;
    // Building a Query on a connection that was never opened is allowed; the error comes from
    // open().
    Query q(c, {QStringLiteral("SELECT 1 FROM DUAL")});
    QString error;
    QVERIFY_DB_ERROR(q.open(), error);
    QVERIFY2(error.contains(QStringLiteral("não está aberta")), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
