/*
 * Runs generateDemoPlant on files in one temporary folder and inspects what it writes.
 * initTestCase builds demo.db once, and the later tests read it without changing it; those that
 * write use other file names. The data is read in two ways: the report branch queries go through a
 * logged-in session with its role, in Oracle's dialect and with dotted schema names, while
 * checksum and count query the SQLite tables directly under their underscored names. The expected
 * numbers and dates depend on the options set in small().
 */
#include "SuiteFixture.h"
#include "suitedb/DemoPlant.h"
#include "support/Exceptions.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QtTest>

using namespace r13::suitedb;
using namespace r13::suitedb::test;

// The demo plant generator: same options give the same rows, nothing is overwritten by
// accident, and every branch of the deboning map has rows to show.
class tst_DemoPlant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameSeedAndEndDateGiveTheSameRows();
    void refusesToOverwrite();
    void rejectsBadOptions();
    void everyReportBranchHasRows_data();
    void everyReportBranchHasRows();
    void plantFacts();

private:
    DemoPlantOptions small(quint64 seed) const;
    QTemporaryDir m_dir;
    QString m_path;
};

// Two days of 90 carcasses give the 180 slaughter records that plantFacts expects. The fixed end
// date keeps the rows from depending on the day the test runs, and one of the report queries names
// that same date.
DemoPlantOptions tst_DemoPlant::small(quint64 seed) const
{
    DemoPlantOptions options;
    options.days = 2;
    options.carcassesPerDay = 90;
    options.seed = seed;
    options.endDate = QDate(2024, 3, 10);
    return options;
}

// A digest of every suite table's rows in key order. The user and role tables are left out:
// their salts are random on purpose.
QByteArray checksum(const QString &path)
{
    SqliteHandle db = openSqlite(path, false);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Sorting by name keeps the digest independent of the order in which the tables were created.
    // SQLite's own tables are skipped too.
    Statement tables(db.get(),
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'SUITEDB%'"
                     " AND name NOT LIKE 'sqlite%' ORDER BY name");
    while (tables.step()) {
        const QString table = tables.columnText(0);
        // The name goes into the digest so that an empty table counts, and so that the same rows
        // under another table change the result.
        hash.addData(table.toUtf8());
        // Without ORDER BY, SQLite promises no row order. The table name is put into the text
        // because a name can't be bound as a parameter.
        const QByteArray sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table).toUtf8();
        Statement rows(db.get(), sql.constData());
        while (rows.step()) {
            for (int c = 0; c < sqlite3_column_count(rows.get()); ++c) {
                // Read before the blob call, since SQLite leaves the type undefined once a value
                // has been converted.
                const int type = sqlite3_column_type(rows.get(), c);
                // The type code separates values with equal bytes: the integer 1 adds "11|" and
                // the text '1' adds "31|". It also tells NULL from an empty text, as both have no
                // bytes.
                hash.addData(QByteArray::number(type));
                hash.addData(QByteArray(static_cast<const char *>(sqlite3_column_blob(rows.get(), c)),
                                        sqlite3_column_bytes(rows.get(), c)));
                // Marks the end of a value, so its bytes don't run into the type code of the next
                // column.
                hash.addData(QByteArray("|", 1));
            }
        }
    }
    return hash.result().toHex();
}

// Gives -1 when the query returns no row, a number that no expected count below matches.
qint64 count(sqlite3 *db, const char *sql)
{
    Statement statement(db, sql);
    return statement.step() ? statement.columnInt(0) : -1;
}

// Runs before the other tests, which need m_path and the finished demo.db.
void tst_DemoPlant::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("demo.db"));
    generateDemoPlant(m_path, small(7));
}

// The third file differs only in its seed. It shows that the seed reaches the rows and that the
// digest can tell two plants apart.
void tst_DemoPlant::sameSeedAndEndDateGiveTheSameRows()
{
    const QString again = m_dir.filePath(QStringLiteral("again.db"));
    const QString other = m_dir.filePath(QStringLiteral("other.db"));
    generateDemoPlant(again, small(7));
    generateDemoPlant(other, small(8));
    QCOMPARE(checksum(again), checksum(m_path));
    QVERIFY(checksum(other) != checksum(m_path));
}

void tst_DemoPlant::refusesToOverwrite()
{
    const QString path = m_dir.filePath(QStringLiteral("existing.db"));
    {
        // The block closes the file, so its bytes are on disk before the generator meets it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    const auto error = r13::test::thrownMessage<SuiteDbError>([&] { generateDemoPlant(path, small(1)); });
    QVERIFY2(error, "overwrote an existing file");
    QVERIFY2(error->contains(QStringLiteral("já existe")), qPrintable(*error));
    // An error alone isn't enough: the old content must be untouched, not emptied before the
    // refusal.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a database"));
    // Closed before the forced run, because Windows won't let a file be replaced while it is open
    // this way.
    file.close();

    DemoPlantOptions forced = small(1);
    forced.force = true;
    generateDemoPlant(path, forced);
    QCOMPARE(checksum(path), checksum(path)); // opens as a database now
    // Nothing is left beside the target.
    const QStringList partial = QDir(m_dir.path()).entryList({QStringLiteral("*.partial")});
    // The pattern covers the whole shared folder, so a partial file left by an earlier test fails
    // here as well.
    QVERIFY2(partial.isEmpty(), qPrintable(partial.join(QLatin1Char(' '))));
}

void tst_DemoPlant::rejectsBadOptions()
{
    auto fails = [](const QString &path, const DemoPlantOptions &options) {
        return r13::test::throws<SuiteDbError>([&] { generateDemoPlant(path, options); });
    };
    DemoPlantOptions options = small(1);
    options.days = 0;
    QVERIFY(fails(m_dir.filePath(QStringLiteral("bad.db")), options));
    // The options must be refused before the target is created, so a failed call leaves no file
    // behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("bad.db"))));
    // The options are valid here, which leaves the missing folder as the reason for the error.
    QVERIFY(fails(m_dir.filePath(QStringLiteral("missing-folder/x.db")), small(1)));
}

// Each query returns a single number, which must be above zero. A row fails when the generated
// plant has no data for that case.
void tst_DemoPlant::everyReportBranchHasRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("quartered carcasses")
        << "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD JOIN KEPLO_PCP.QUARTEIO Q"
           " ON PD.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE AND PD.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA";
    // The counterpart of the row above: the carcass exists in the slaughter records, but no
    // quarter matches both its record and its entry lot.
    QTest::newRow("carcasses without quarters")
        << "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD JOIN KEPLO_PEC.REGISTRO_ABATE R"
           " ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE WHERE NOT EXISTS (SELECT 1 FROM "
           "KEPLO_PCP.QUARTEIO Q"
           " WHERE Q.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE AND Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)";
    // The destination is joined to a subquery instead of to the lot, so the count is zero unless
    // an internal market destination of type 'P' exists. plantFacts checks that there is exactly
    // one.
    QTest::newRow("piece-weighed lots")
        << "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD JOIN KEPLO_PCP.LOTE_ENTRADA LE"
           " ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA JOIN KEPLO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = "
           "LE.ID_LOTE_ENTRADA"
           " JOIN KEPLO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = (SELECT ID_DESTINO_ABATE FROM "
           "KEPLO_PEC.DESTINO_ABATE"
           " WHERE TIPO_DESTINO = 'P' AND MERCADO_INTERNO = 1)"
           " WHERE Q.FORMA_PESAGEM = 'P' AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL";
    QTest::newRow("product receptions")
        << "SELECT COUNT(*) FROM KEPLO_VEN.ITEM_RECEPCAO_PRODUTO IR JOIN KEPLO_VEN.RECEPCAO_PRODUTO R"
           " ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO JOIN KEPLO_PCP.LOTE_ENTRADA LE"
           " ON LE.ID_ITEM_RECEPCAO_PRODUTO = IR.ID_ITEM_RECEPCAO_PRODUTO JOIN KEPLO_PEC.PESAGEM_DESOSSA PD"
           " ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA JOIN KEPLO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
           "LE.SEQUENCIAL_PRODUTO";
    QTest::newRow("sequestration chambers")
        << "SELECT COUNT(*) FROM KEPLO_PEC.REGISTRO_ABATE R JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA"
           " ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO JOIN KEPLO_MAT.CAMARA CA"
           " ON CA.ID_CAMARA = EA.ID_CAMARA WHERE CA.TIPO_CAMARA = 'S'";
    // The inner join requires the address to exist, so what is missing is its chamber and not the
    // address itself.
    QTest::newRow("addresses without a chamber")
        << "SELECT COUNT(*) FROM KEPLO_PEC.REGISTRO_ABATE R JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA"
           " ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO WHERE EA.ID_CAMARA IS NULL";
    QTest::newRow("Chile classifications") << "SELECT COUNT(*) FROM KEPLO_PEC.REGISTRO_ABATE R"
                                              " WHERE R.CLASSIFICACAO_CHILE_A IS NOT NULL";
    QTest::newRow("markets per side") << "SELECT COUNT(*) FROM KEPLO_PEC.REGISTRO_ABATE R WHERE "
                                         "KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO("
                                         "R.ID_REGISTRO_ABATE, 'A', NULL) LIKE '%MI%'";
    // A maximum and not a count: one slaughter date with a total above zero is enough.
    QTest::newRow("traced slaughter totals")
        << "SELECT MAX(KEPLO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(1, R.DATA_ABATE))"
           " FROM KEPLO_PEC.REGISTRO_ABATE R";
    QTest::newRow("family without a kind in production")
        << "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD JOIN KEPLO_PCP.ORDEM_PRODUCAO OP"
           " ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO JOIN KEPLO_PCP.TABELA_PCP PCP ON "
           "PCP.ID_TABELA_PCP ="
           " OP.ID_TABELA_PCP JOIN KEPLO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA"
           " WHERE F.REFERENCIA_RASTREABILIDADE IS NULL";
    // The date is the end date from small(). Adding 0.99999 of a day reaches 23:59:59, so
    // weighings with a time of day on that date are included.
    QTest::newRow("weighings on the last deboning day")
        << "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD WHERE PD.DATA_MOVIMENTO BETWEEN"
           " TO_DATE('10/03/2024', 'DD/MM/YYYY') AND TO_DATE('10/03/2024', 'DD/MM/YYYY') + 0.99999";
}

void tst_DemoPlant::everyReportBranchHasRows()
{
    QFETCH(QString, sql);
    // Nothing here adds this user or sets the role password: both must come from the generator.
    // The role is enabled before the query runs.
    Connection connection = openSession(m_path, QStringLiteral("DEMO"), QStringLiteral("demo"));
    QVERIFY(run(connection.db.get(), QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"demo-role\"")).ok());
    const Result result = run(connection.db.get(), sql);
    // run() returns errors as text and doesn't throw, so the error is checked first. A result
    // without rows would read as 0 and fail the next check.
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY2(result.value().toLongLong() > 0, qPrintable(result.value().toString()));
}

void tst_DemoPlant::plantFacts()
{
    SqliteHandle db = openSqlite(m_path, false);
    QCOMPARE(
        count(
            db.get(),
            "SELECT COUNT(*) FROM KEPLO_PEC_DESTINO_ABATE WHERE TIPO_DESTINO = 'P' AND MERCADO_INTERNO = 1"),
        1);
    QCOMPARE(
        count(db.get(), "SELECT COUNT(*) FROM KEPLO_PEC_PARAMETROS WHERE UTILIZA_DESCLASSIFICACAO_BANDA = 1"),
        1);
    // Exactly one company has no parameters row, so the case of missing parameters is present as
    // well.
    QCOMPARE(count(db.get(), "SELECT COUNT(*) FROM KEPLO_FIS_EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM"
                             " KEPLO_PEC_PARAMETROS P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"),
             1);
    // A count of 2 means that both process types, 'M' and 'D', occur.
    QCOMPARE(count(db.get(), "SELECT COUNT(DISTINCT TIPO_PROCESSO) FROM KEPLO_PCP_LINHA_PRODUCAO"
                             " WHERE TIPO_PROCESSO IN ('M', 'D')"),
             2);
    // COUNT(DISTINCT) skips NULL, so IFNULL is needed for families without a reference to count as
    // one of the four values.
    QCOMPARE(count(db.get(),
                   "SELECT COUNT(DISTINCT IFNULL(REFERENCIA_RASTREABILIDADE, 0)) FROM KEPLO_PCP_FAMILIA"),
             4);
    QCOMPARE(count(db.get(), "SELECT COUNT(*) FROM KEPLO_USUARIO_EMPRESA WHERE USUARIO = 'DEMO'"), 2);
    QCOMPARE(count(db.get(), "SELECT COUNT(*) FROM KEPLO_PEC_REGISTRO_ABATE"), 180);
    Statement logo(db.get(), "SELECT LOGOTIPO FROM KEPLO_FIS_EMPRESA WHERE CODIGO_EMPRESA = 1");
    QVERIFY(logo.step());
    // Copies the bytes, since SQLite's pointer is valid only until the statement moves on or ends.
    const QByteArray bmp(static_cast<const char *>(sqlite3_column_blob(logo.get(), 0)),
                         sqlite3_column_bytes(logo.get(), 0));
    QVERIFY(bmp.startsWith("BM"));
    // The two-byte signature alone would accept a damaged picture, so the logo is decoded as well.
    QVERIFY(!QImage::fromData(bmp, "BMP").isNull());
}

// No GUI application is needed: QImage decodes a BMP without one.
QTEST_GUILESS_MAIN(tst_DemoPlant)
#include "tst_demoplant.moc"
