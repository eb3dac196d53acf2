#include "SuiteFixture.h"
#include "suitedb/OracleDate.h"
#include "support/Exceptions.h"

#include <QtTest>

using namespace r13::suitedb;
using namespace r13::suitedb::test;

// The suite's routines, logins and session state of the embedded database.
class tst_Routines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void logonChecksUserAndPassword_data();
    void logonChecksUserAndPassword();
    void rolePasswordIsChecked();
    void suiteTablesNeedTheRoleAndOwnTablesAreClosed();
    void companyBelongsToTheConnection();
    void permissaoEmpresa();
    void concatenaDestino_data();
    void concatenaDestino();
    void concatenaDestinoSeesChangesMadeAfterACall();
    void totalAbatidoRastreado();
    void workTableIsPrivateToTheSession();
    void serverClockOffset();

private:
    void exec(sqlite3 *db, const char *sql) { execSql(db, sql); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_Routines::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = createFixture(*m_dir);
}

void tst_Routines::logonChecksUserAndPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << kUser << kPassword << true;
    QTest::newRow("user name in lower case") << kUser.toLower() << kPassword << true;
    QTest::newRow("wrong password") << kUser << QStringLiteral("senha-errada") << false;
    QTest::newRow("password in other case") << kUser << kPassword.toUpper() << false;
    QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << QStringLiteral("senha-errada") << false;
    QTest::newRow("empty password") << kUser << QString() << false;
}

void tst_Routines::logonChecksUserAndPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QString sessionUser;
    const auto message = r13::test::thrownMessage<SuiteDbError>(
        [&] { sessionUser = openSession(m_path, user, password).session->user(); });
    if (!message) {
        QVERIFY(accepted);
        QCOMPARE(sessionUser, kUser);
        return;
    }
    QVERIFY2(!accepted, qPrintable(*message));
    QVERIFY2(message->startsWith(QLatin1String("ORA-01017")), qPrintable(*message));
    QVERIFY(password.isEmpty() || !message->contains(password));
}

void tst_Routines::rolePasswordIsChecked()
{
    Connection connection = openSession(m_path);
    QVERIFY(!connection.session->roleEnabled());
    const Result wrong =
        run(connection.db.get(), QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"quase\"\"certo\""));
    QVERIFY(wrong.error.startsWith(QLatin1String("ORA-01979")));
    QVERIFY(!wrong.error.contains(QLatin1String("quase")));
    QVERIFY(!connection.session->roleEnabled());
    const Result unknown =
        run(connection.db.get(), QStringLiteral("SET ROLE OUTRO_PAPEL IDENTIFIED BY \"x\""));
    QVERIFY2(unknown.error.startsWith(QLatin1String("ORA-01919")), qPrintable(unknown.error));

    const Result right = run(connection.db.get(), QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY ") +
                                                      quotedIdentifier(kRolePassword));
    QVERIFY2(right.ok(), qPrintable(right.error));
    QVERIFY(connection.session->roleEnabled());
}

void tst_Routines::suiteTablesNeedTheRoleAndOwnTablesAreClosed()
{
    Connection connection = openSession(m_path);
    const QString read = QStringLiteral("SELECT COUNT(*) FROM KEPLO_FIS.EMPRESA");
    QVERIFY(!run(connection.db.get(), read).ok());
    QVERIFY(run(connection.db.get(), QStringLiteral("SELECT SYSDATE FROM DUAL")).ok());
    connection = connectWithRole(m_path);
    QVERIFY(run(connection.db.get(), read).ok());
    // The hashes and settings are never reachable from a session's SQL, role or not.
    QVERIFY(!run(connection.db.get(), QStringLiteral("SELECT PASSWORD_HASH FROM SUITEDB_USER")).ok());
    QVERIFY(!run(connection.db.get(), QStringLiteral("UPDATE SUITEDB_SETTING SET VALUE = '5'")).ok());
}

void tst_Routines::companyBelongsToTheConnection()
{
    Connection first = connectWithRole(m_path);
    Connection second = connectWithRole(m_path);
    const QString select = QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;");
    QVERIFY(run(first.db.get(), select, {7.0}).ok());
    QVERIFY(run(second.db.get(), select, {3.0}).ok());
    const QString get = QStringLiteral("SELECT KEPLO.PKG_KEPLO.GET_EMPRESA EMPRESA FROM DUAL");
    QCOMPARE(run(first.db.get(), get).value().toDouble(), 7.0);
    QCOMPARE(run(second.db.get(), get).value().toDouble(), 3.0);
    QCOMPARE(first.session->company(), 7.0);
    QCOMPARE(second.session->company(), 3.0);
    // The routines keep the state when the session object goes first.
    first.session.reset();
    QCOMPARE(run(first.db.get(), get).value().toDouble(), 7.0);
}

void tst_Routines::permissaoEmpresa()
{
    Connection connection = connectWithRole(m_path);
    const QString sql = QStringLiteral("SELECT KEPLO.PERMISSAO_EMPRESA(:c) P FROM DUAL");
    QCOMPARE(run(connection.db.get(), sql, {1}).value().toInt(), 1);
    QCOMPARE(run(connection.db.get(), sql, {2}).value().toInt(), 0);
    addUser(m_path, QStringLiteral("outro"), QStringLiteral("x"));
    grantCompany(m_path, QStringLiteral("outro"), 2);
    QCOMPARE(run(connection.db.get(), sql, {2}).value().toInt(), 0); // another user's right
}

void tst_Routines::concatenaDestino_data()
{
    QTest::addColumn<QVariant>("registration");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("lot");
    QTest::addColumn<QVariant>("expected");
    // Fixture: registration 1 conforms to UE on side A, to MI on both sides, to CHL as a whole
    // carcass, to CHN only in lot 20; the inactive ISR on side A; lot 30 (no carcass) to MIP.
    QTest::newRow("side A") << QVariant(1) << "A" << 10 << QVariant("UE, CHL, MI");
    QTest::newRow("side B") << QVariant(1) << "B" << 10 << QVariant("CHL, MI");
    QTest::newRow("whole carcass needs both sides") << QVariant(1) << "AB" << 10 << QVariant("CHL, MI");
    QTest::newRow("lot-specific market") << QVariant(1) << "B" << 20 << QVariant("CHN, CHL, MI");
    QTest::newRow("no market") << QVariant(2) << "A" << 10 << QVariant();
    QTest::newRow("lot without carcass") << QVariant() << "AB" << 30 << QVariant("MIP");
}

void tst_Routines::concatenaDestino()
{
    QFETCH(QVariant, registration);
    QFETCH(QString, side);
    QFETCH(int, lot);
    QFETCH(QVariant, expected);
    {
        SqliteHandle db = openSqlite(m_path, false);
        exec(db.get(),
             "INSERT INTO KEPLO_PEC_DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO) "
             "VALUES"
             " (1, 'UE', 'União Européia', 'A', 1), (2, 'CHN', 'China', 'A', 1), (3, 'CHL', 'Chile', 'A', 1),"
             " (4, 'MI', 'Mercado Interno', 'A', 1), (8, 'MIP', 'Peças', 'P', 1), (9, 'ISR', 'Israel', 'A', "
             "0);"
             "INSERT INTO KEPLO_PEC_HABILITACAO_CARCACA VALUES (1, 1, 'A', NULL, 1), (2, 1, 'A', NULL, 4),"
             " (3, 1, 'B', NULL, 4), (4, 1, 'AB', NULL, 3), (5, 1, 'B', 20, 2), (6, 1, 'A', 20, 2),"
             " (7, 1, 'A', NULL, 9), (8, NULL, 'AB', 30, 8)");
    }
    Connection connection = connectWithRole(m_path);
    const Result result = run(
        connection.db.get(),
        QStringLiteral(
            "SELECT SUBSTR(KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(:r, :s, :l), 1, 100) S FROM DUAL"),
        {registration, side, lot});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value(), expected.isNull() ? QVariant() : QVariant(expected.toString()));
}

// The routine keeps a carcass's markets between calls: a change by this connection or by
// another one must still show in the next call.
void tst_Routines::concatenaDestinoSeesChangesMadeAfterACall()
{
    {
        SqliteHandle db = openSqlite(m_path, false);
        exec(db.get(),
             "INSERT INTO KEPLO_PEC_DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO) "
             "VALUES (1, 'UE', 'União Européia', 'A', 1), (2, 'CHN', 'China', 'A', 1), (3, 'MI', 'Interno', "
             "'A', 1);"
             "INSERT INTO KEPLO_PEC_HABILITACAO_CARCACA VALUES (1, 1, 'A', NULL, 1)");
    }
    Connection connection = connectWithRole(m_path);
    const QString call =
        QStringLiteral("SELECT KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(:r, :s, :l) S FROM DUAL");
    const auto markets = [&] {
        const Result result = run(connection.db.get(), call, {1, QStringLiteral("A"), 10});
        return result.ok() ? result.value() : QVariant(result.error);
    };
    QCOMPARE(markets(), QVariant(QStringLiteral("UE")));
    QVERIFY(run(connection.db.get(),
                QStringLiteral("INSERT INTO KEPLO_PEC.HABILITACAO_CARCACA VALUES (2, 1, 'AB', 10, 3)"), {})
                .ok());
    QCOMPARE(markets(), QVariant(QStringLiteral("UE, MI")));
    {
        SqliteHandle other = openSqlite(m_path, false);
        exec(other.get(), "INSERT INTO KEPLO_PEC_HABILITACAO_CARCACA VALUES (3, 1, 'A', NULL, 2);"
                          "UPDATE KEPLO_PEC_DESTINO_ABATE SET ATIVO = 0 WHERE ID_DESTINO_ABATE = 1");
    }
    QCOMPARE(markets(), QVariant(QStringLiteral("CHN, MI")));
}

void tst_Routines::totalAbatidoRastreado()
{
    const double day = dayNumber(QDate(2024, 3, 10));
    {
        SqliteHandle db = openSqlite(m_path, false);
        exec(db.get(),
             "INSERT INTO KEPLO_FIS_EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A'), (2, 'B');"
             "INSERT INTO KEPLO_PCP_LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
             "TIPO_PROCESSO)"
             " VALUES (11, 1, 'L1', 'D'), (12, 2, 'L2', 'D')");
        Statement insert(
            db.get(), "INSERT INTO KEPLO_PEC_REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, DATA_ABATE,"
                      " SEQUENCIA_ABATE, NUMERO_SISBOV, ID_LOTE_ABATE) VALUES (?1, ?2, ?3, ?1, ?4, 1)");
        const struct {
            int company;
            double when;
            const char *sisbov;
        } rows[] = {{1, day + 0.25, "105000000000001"},
                    {1, day + 0.99, "105000000000002"},
                    {1, day + 0.5, nullptr},
                    {1, day + 1.0, "105000000000003"},
                    {2, day + 0.5, "105000000000004"}};
        int id = 0;
        for (const auto &row : rows) {
            insert.bind(1, qint64(++id));
            insert.bind(2, qint64(row.company));
            insert.bind(3, row.when);
            insert.bind(4, row.sisbov ? QVariant(QString::fromLatin1(row.sisbov)) : QVariant());
            insert.run();
        }
    }
    Connection connection = connectWithRole(m_path);
    // Called once per row, as the report does: two rows on the same day, one the next day.
    const Result result =
        run(connection.db.get(),
            QStringLiteral("SELECT KEPLO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:ID_LINHA, "
                           "R.DATA_ABATE) T FROM KEPLO_PEC.REGISTRO_ABATE R ORDER BY R.ID_REGISTRO_ABATE"),
            {11});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVector<qint64> totals;
    for (const QVariantList &row : result.rows)
        totals << row.value(0).toLongLong();
    QCOMPARE(totals, QVector<qint64>({2, 2, 2, 1, 2}));
}

void tst_Routines::workTableIsPrivateToTheSession()
{
    Connection first = connectWithRole(m_path);
    Connection second = connectWithRole(m_path);
    const QString insert =
        QStringLiteral("INSERT INTO KEPLO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )");
    QVERIFY(run(first.db.get(), insert, {1, 12}).ok());
    QVERIFY(run(second.db.get(), insert, {1, 99}).ok());
    QVERIFY(run(second.db.get(), QStringLiteral("DELETE KEPLO.CLAUSULA_IN WHERE CHAVE = :Chave"), {1}).ok());
    const QString read = QStringLiteral("SELECT NUMERO FROM KEPLO.CLAUSULA_IN WHERE CHAVE = 1");
    QCOMPARE(run(first.db.get(), read).rows.size(), 1);
    QCOMPARE(run(first.db.get(), read).value().toInt(), 12);
    QCOMPARE(run(second.db.get(), read).rows.size(), 0);
}

void tst_Routines::serverClockOffset()
{
    setServerClockOffset(m_path, -0.25);
    Connection connection = connectWithRole(m_path);
    const double local = dayNumber(QDateTime::currentDateTime());
    const double server =
        run(connection.db.get(), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")).value().toDouble();
    // Six hours behind the local clock, give or take the time between the two readings.
    QVERIFY2(qAbs(server - (local - 0.25)) < 60.0 / 86400, qPrintable(QString::number(server - local)));
    QCOMPARE(server * 86400, std::round(server * 86400)); // whole seconds
}

QTEST_GUILESS_MAIN(tst_Routines)
#include "tst_routines.moc"
