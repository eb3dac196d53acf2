#include "DbTestHelpers.h"
#include "db/QtSqlBackend.h"
#include "db/Query.h"
#include "suitedb/EmbeddedSession.h"

#include <QTest>
#include <functional>

using namespace r13::db;

Q_DECLARE_METATYPE(r13::db::TaggedValue)
Q_DECLARE_METATYPE(r13::db::FieldType)
using NullBinder = std::function<void(Query &)>;
Q_DECLARE_METATYPE(NullBinder)

namespace {

const char *const tables = R"(
CREATE TABLE T_VALORES (CHAVE NUMBER(8), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100));
CREATE TABLE T_TIPOS (N2 NUMBER(2), N4 NUMBER(4), N8 NUMBER(8), N12 NUMBER(12), PESO NUMBER(12,3),
                      DATA DATE, NOME VARCHAR2(40), FOTO BLOB);
INSERT INTO T_TIPOS VALUES (7, 1234, 12345678, 123456789012, 12.5, 45264.5, 'DIANTEIRO', x'424D');
)";

} // namespace

class tst_Query : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void taggedValues_data();
    void taggedValues();
    void invalidTagsRefused_data();
    void invalidTagsRefused();
    void nullsCarryTheirColumnType_data();
    void nullsCarryTheirColumnType();
    void namesIgnoreCaseAndRepeat();
    void numberedParameter();
    void onlyParametersOnTokens();
    void unknownNameAndMissingValue();
    void datesComparedAsDayNumbers();
    void emptyTextIsNull();
    void fieldTypes_data();
    void fieldTypes();
    void databaseErrorCarriesTextAndStatement();
    void rolePasswordNeverInErrors();
    void executeCountsRowsAndOpenNeedsRows();
    void linesFormTheStatement();

private:
    EmbeddedFixture m_fixture;
    std::unique_ptr<Connection> m_connection;
};

void tst_Query::initTestCase()
{
    QVERIFY(m_fixture.create(tables));
    r13::suitedb::setRolePassword(m_fixture.path(), QStringLiteral("Papel#Certo1"));
}

void tst_Query::init()
{
    m_connection = std::make_unique<Connection>();
    m_fixture.configure(*m_connection);
    QVERIFY_DB(m_connection->open());
    Query clean(*m_connection, {QStringLiteral("DELETE FROM T_VALORES")});
    QVERIFY_DB(clean.execute());
}

void tst_Query::cleanup()
{
    m_connection.reset();
}

void tst_Query::taggedValues_data()
{
    QTest::addColumn<TaggedValue>("value");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");

    const QDateTime when(QDate(2023, 12, 4), QTime(8, 30));
    QTest::newRow("0 empty binds null") << TaggedValue() << "NUMERO"
                                        << "";
    QTest::newRow("1 null binds null") << TaggedValue::null() << "CARACTER"
                                       << "";
    QTest::newRow("2 int16") << TaggedValue::int16(-3) << "NUMERO"
                             << "-3";
    QTest::newRow("3 int32") << TaggedValue::int32(2000000000) << "NUMERO"
                             << "2000000000";
    QTest::newRow("4 single") << TaggedValue::single(1.5f) << "NUMERO"
                              << "1.5";
    QTest::newRow("5 double") << TaggedValue::real(2.75) << "NUMERO"
                              << "2.75";
    QTest::newRow("6 currency") << TaggedValue::currency(12.34567) << "NUMERO"
                                << "12.3457";
    QTest::newRow("7 date") << TaggedValue::date(when) << "DATA"
                            << "04/12/2023 08:30:00";
    QTest::newRow("7 date as day number") << TaggedValue(VariantTag::Date, 45264.25) << "DATA"
                                          << "04/12/2023 06:00:00";
    QTest::newRow("17 uint8") << TaggedValue::uint8(255) << "NUMERO"
                              << "255";
    QTest::newRow("256 8-bit string") << TaggedValue::ansiString(QStringLiteral("AÇÃO")) << "CARACTER"
                                      << "AÇÃO";
    QTest::newRow("258 Unicode string")
        << TaggedValue::unicodeString(QStringLiteral("O'Brien ü")) << "CARACTER"
        << "O'Brien ü";
}

void tst_Query::taggedValues()
{
    QFETCH(TaggedValue, value);
    QFETCH(QString, column);
    QFETCH(QString, text);
    Query insert(*m_connection, {QStringLiteral("INSERT INTO T_VALORES (CHAVE, %1)").arg(column),
                                 QStringLiteral("VALUES (:CHAVE, :DADOS)")});
    QVERIFY_DB(insert.bindInt32(QStringLiteral("CHAVE"), 1));
    QVERIFY_DB(insert.bindTagged(QStringLiteral("DADOS"), value));
    qint64 inserted = 0;
    QVERIFY_DB(inserted = insert.execute());
    QCOMPARE(inserted, qint64(1));

    Query select(*m_connection, {QStringLiteral("SELECT %1 FROM T_VALORES WHERE CHAVE = :1").arg(column)});
    QVERIFY_DB(select.bindInt32(QStringLiteral("1"), 1));
    QVERIFY_DB(select.open());
    QCOMPARE(select.rowCount(), 1);
    QCOMPARE(select.field(0).asString(), text);
}

void tst_Query::invalidTagsRefused_data()
{
    QTest::addColumn<TaggedValue>("value");
    QTest::newRow("8 OLE string") << TaggedValue::oleString(QStringLiteral("x"));
    QTest::newRow("11 Boolean") << TaggedValue::boolean(true);
    QTest::newRow("16 int8") << TaggedValue(VariantTag::Int8, 1);
    QTest::newRow("19 uint32") << TaggedValue(VariantTag::UInt32, 1);
    QTest::newRow("20 int64") << TaggedValue::int64(1);
}

void tst_Query::invalidTagsRefused()
{
    QFETCH(TaggedValue, value);
    QCOMPARE(value.category(), TagCategory::Invalid);
    Query q(*m_connection, {QStringLiteral("SELECT :V FROM DUAL")});
    QString error;
    QVERIFY_DB_ERROR(q.bindTagged(QStringLiteral("V"), value), error);
    QVERIFY2(error.startsWith(QStringLiteral("Tipo de dado inválido")), qPrintable(error));
    QCOMPARE(q.boundValue(QStringLiteral("V")).kind, BindKind::Null);
    QVERIFY_DB_ERROR(q.open(), error); // nothing was bound
    QVERIFY(error.contains(QStringLiteral("'V'")));
}

void tst_Query::nullsCarryTheirColumnType_data()
{
    QTest::addColumn<NullBinder>("bind");
    QTest::addColumn<int>("metaType");
    const QString v = QStringLiteral("V");
    QTest::newRow("number") << NullBinder([=](Query &q) { q.bindNull(v, BindKind::Double); })
                            << int(QMetaType::Double);
    QTest::newRow("integer") << NullBinder([=](Query &q) { q.bindNull(v, BindKind::Int16); })
                             << int(QMetaType::Int);
    QTest::newRow("date-time") << NullBinder([=](Query &q) { q.bindNull(v, BindKind::DateTime); })
                               << int(QMetaType::QDateTime);
    QTest::newRow("invalid date") << NullBinder([=](Query &q) { q.bindDate(v, QDate()); })
                                  << int(QMetaType::QDateTime);
    QTest::newRow("invalid date-time")
        << NullBinder([=](Query &q) { q.bindDateTime(v, QDateTime()); }) << int(QMetaType::QDateTime);
    QTest::newRow("text") << NullBinder([=](Query &q) { q.bindNull(v, BindKind::Text); })
                          << int(QMetaType::QString);
    QTest::newRow("tagged null") << NullBinder([=](Query &q) {
        q.bindTagged(v, TaggedValue(VariantTag::Null, {}));
    }) << int(QMetaType::QString);
}

// An untyped null reaches an ODBC driver as binary, which Oracle cannot compare or store.
void tst_Query::nullsCarryTheirColumnType()
{
    QFETCH(NullBinder, bind);
    QFETCH(int, metaType);
    Query q(*m_connection, {QStringLiteral("SELECT :V FROM DUAL")});
    bind(q);
    const BoundValue bound = q.boundValue(QStringLiteral("V"));
    QCOMPARE(bound.kind, BindKind::Null);
    const QVariant value = QtSqlBackend::qtValueOf(bound);
    QVERIFY(value.isNull());
    QCOMPARE(value.userType(), metaType);
    q.open(); // the embedded database takes every typed null
    QVERIFY(q.field(0).isNull());
}

void tst_Query::namesIgnoreCaseAndRepeat()
{
    Query insert(*m_connection, {QStringLiteral("INSERT INTO T_VALORES (CHAVE, NUMERO) VALUES (:K, :N)")});
    for (int i = 1; i <= 5; ++i) {
        insert.bindInt32(QStringLiteral("k"), 7);
        insert.bindDouble(QStringLiteral("n"), i);
        QVERIFY_DB(insert.execute());
    }
    Query count(*m_connection,
                {QStringLiteral("SELECT COUNT(*) AS N FROM T_VALORES"),
                 QStringLiteral("WHERE ((:filtrar = 1) AND (NUMERO > :Limite)) OR (:FILTRAR = 0)")});
    QCOMPARE(count.parameterNames(), (QStringList{"FILTRAR", "LIMITE"}));
    QVERIFY_DB(count.bindInt32(QStringLiteral("FILTRAR"), 1));
    QVERIFY_DB(count.bindDouble(QStringLiteral("LIMITE"), 3));
    QVERIFY_DB(count.open());
    QCOMPARE(count.fieldByName(QStringLiteral("n")).asInt(), 2);
    QVERIFY_DB(count.bindInt32(QStringLiteral("Filtrar"), 0));
    QVERIFY_DB(count.open());
    QCOMPARE(count.field(0).asInt(), 5);
}

void tst_Query::numberedParameter()
{
    Query q(*m_connection, {QStringLiteral("SELECT NOME FROM T_TIPOS WHERE N2 = :1")});
    QVERIFY_DB(q.bindTagged(QStringLiteral("1"), TaggedValue::int32(7)));
    QVERIFY_DB(q.open());
    QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("DIANTEIRO"));
}

void tst_Query::onlyParametersOnTokens()
{
    Query q(*m_connection, {QStringLiteral("SELECT 'a :X' AS T1, '08:30:00' AS T2 /* :Y */ FROM DUAL -- :Z"),
                            QStringLiteral("WHERE 1 = :UM")});
    QCOMPARE(q.parameterNames(), QStringList{"UM"});
    QVERIFY_DB(q.bindInt32(QStringLiteral("um"), 1));
    QVERIFY_DB(q.open());
    QCOMPARE(q.fieldByName(QStringLiteral("T1")).asString(), QStringLiteral("a :X"));
    QCOMPARE(q.fieldByName(QStringLiteral("T2")).asString(), QStringLiteral("08:30:00"));
}

void tst_Query::unknownNameAndMissingValue()
{
    Query q(*m_connection, {QStringLiteral("SELECT NOME FROM T_TIPOS WHERE N2 = :CODIGO AND N4 = :OUTRO")});
    QString error;
    QVERIFY_DB_ERROR(q.bindInt32(QStringLiteral("CODIGOX"), 1), error);
    QVERIFY(error.contains(QStringLiteral("CODIGOX")));
    QVERIFY_DB(q.bindInt32(QStringLiteral("codigo"), 7));
    QVERIFY_DB_ERROR(q.open(), error);
    QVERIFY2(error.contains(QStringLiteral("OUTRO")), qPrintable(error));
    // The statement is for the log, not for the message a person reads.
    QVERIFY(!error.contains(QStringLiteral("SELECT NOME FROM T_TIPOS")));
    const auto e = r13::test::thrown<DbError>([&] { q.open(); });
    QVERIFY(e && e->statement().contains(QStringLiteral("SELECT NOME FROM T_TIPOS")));
    QVERIFY(!q.isOpen());
}

void tst_Query::datesComparedAsDayNumbers()
{
    Query insert(*m_connection, {QStringLiteral("INSERT INTO T_VALORES (CHAVE, DATA) VALUES (:K, :D)")});
    const QList<QDateTime> moments{
        QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)), QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
        QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)), QDateTime(QDate(2024, 3, 11), QTime(0, 0))};
    int key = 0;
    for (const QDateTime &m : moments) {
        insert.bindInt32(QStringLiteral("K"), ++key);
        insert.bindDateTime(QStringLiteral("D"), m);
        QVERIFY_DB(insert.execute());
    }
    // The end date takes in its whole day through the added 0.99999.
    Query q(*m_connection, {QStringLiteral("SELECT CHAVE, DATA FROM T_VALORES"),
                            QStringLiteral("WHERE DATA BETWEEN :DATA_ABATE AND :DATA_ABATE_FINAL + 0.99999"),
                            QStringLiteral("ORDER BY CHAVE")});
    q.bindDate(QStringLiteral("DATA_ABATE"), QDate(2024, 3, 10));
    q.bindDate(QStringLiteral("DATA_ABATE_FINAL"), QDate(2024, 3, 10));
    QVERIFY_DB(q.open());
    QCOMPARE(q.rowCount(), 2);
    QCOMPARE(q.fieldByName(QStringLiteral("DATA")).type(), FieldType::DateTimeStamp);
    QCOMPARE(q.fieldByName(QStringLiteral("DATA")).asDateTime(), moments[1]);
    q.next();
    QCOMPARE(q.fieldByName(QStringLiteral("DATA")).asDateTime(), moments[2]);
}

void tst_Query::emptyTextIsNull()
{
    Query insert(*m_connection, {QStringLiteral("INSERT INTO T_VALORES (CHAVE, CARACTER) VALUES (1, :T)")});
    insert.bindText(QStringLiteral("T"), QString());
    QVERIFY_DB(insert.execute());
    Query q(*m_connection, {QStringLiteral("SELECT COUNT(*) FROM T_VALORES WHERE CARACTER IS NULL")});
    QVERIFY_DB(q.open());
    QCOMPARE(q.field(0).asInt(), 1);
    Query empty(*m_connection, {QStringLiteral("SELECT TRIM('  ') AS VAZIO FROM DUAL")});
    QVERIFY_DB(empty.open());
    QVERIFY(empty.field(0).isNull());
}

void tst_Query::fieldTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("NUMBER(2) -> int8") << "N2" << FieldType::Int8 << "7";
    QTest::newRow("NUMBER(4) -> int16") << "N4" << FieldType::Int16 << "1234";
    QTest::newRow("NUMBER(8) -> int32") << "N8" << FieldType::Int32 << "12345678";
    QTest::newRow("NUMBER(12) stays exact") << "N12" << FieldType::Bcd << "123456789012";
    QTest::newRow("NUMBER(12,3) -> double") << "PESO" << FieldType::Double << "12.5";
    QTest::newRow("DATE -> time stamp") << "DATA" << FieldType::DateTimeStamp << "04/12/2023 12:00:00";
    QTest::newRow("VARCHAR2") << "NOME" << FieldType::String << "DIANTEIRO";
    QTest::newRow("BLOB") << "FOTO" << FieldType::Blob << "BM";
    QTest::newRow("computed count") << "CONTA" << FieldType::Int64 << "1";
    QTest::newRow("computed real") << "METADE" << FieldType::Double << "0.5";
    QTest::newRow("computed text") << "TEXTO" << FieldType::String << "A-B";
}

void tst_Query::fieldTypes()
{
    QFETCH(QString, name);
    QFETCH(FieldType, type);
    QFETCH(QString, text);
    Query q(*m_connection,
            {QStringLiteral("SELECT T.*, (SELECT COUNT(*) FROM T_TIPOS) AS CONTA,"),
             QStringLiteral("       1.0 / 2 AS METADE, 'A' || '-' || 'B' AS TEXTO FROM T_TIPOS T")});
    QVERIFY_DB(q.open());
    const Field &f = q.fieldByName(name);
    QCOMPARE(fieldTypeName(f.type()), fieldTypeName(type));
    QCOMPARE(f.asString(), text);
}

void tst_Query::databaseErrorCarriesTextAndStatement()
{
    Query q(*m_connection, {QStringLiteral("SELECT X FROM TABELA_INEXISTENTE")});
    const auto e = r13::test::thrown<DbError>([&] { q.open(); });
    QVERIFY2(e, "no error");
    QVERIFY2(e->driverText().contains(QStringLiteral("TABELA_INEXISTENTE"), Qt::CaseInsensitive),
             qPrintable(e->driverText()));
    QCOMPARE(e->statement(), QStringLiteral("SELECT X FROM TABELA_INEXISTENTE"));
    QVERIFY(!QString::fromStdString(e->what()).contains(EmbeddedFixture::password));
    QVERIFY(!q.isOpen());
}

void tst_Query::rolePasswordNeverInErrors()
{
    Query role(*m_connection, {QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY Errada#Papel2")});
    QString error;
    QVERIFY_DB_ERROR(role.execute(), error);
    QVERIFY2(!error.contains(QStringLiteral("Errada#Papel2")), qPrintable(error));
    const auto e = r13::test::thrown<DbError>([&] { role.execute(); });
    QVERIFY(e && e->statement().contains(QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY")));
    QVERIFY2(!e->statement().contains(QStringLiteral("Errada#Papel2")), qPrintable(e->statement()));
    role.sql() = QStringList{QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY Papel#Certo1")};
    QVERIFY_DB(role.execute());
    QVERIFY(m_connection->embeddedSession()->roleEnabled());
}

void tst_Query::executeCountsRowsAndOpenNeedsRows()
{
    Query insert(*m_connection, {QStringLiteral("INSERT INTO T_VALORES (CHAVE) SELECT N2 FROM T_TIPOS")});
    qint64 inserted = 0;
    QVERIFY_DB(inserted = insert.execute());
    QCOMPARE(inserted, qint64(1));
    QString error;
    QVERIFY_DB_ERROR(insert.open(), error);
    QVERIFY(error.contains(QStringLiteral("não retorna registros")));
}

void tst_Query::linesFormTheStatement()
{
    Query q(*m_connection);
    q.sql() << QStringLiteral("SELECT NOME") << QStringLiteral("FROM T_TIPOS");
    q.sql().append(QStringLiteral("WHERE N2 = :N"));
    QCOMPARE(q.statement(), QStringLiteral("SELECT NOME\nFROM T_TIPOS\nWHERE N2 = :N"));
    QVERIFY_DB(q.bindInt32(QStringLiteral("N"), 7));
    QVERIFY_DB(q.open());
    QCOMPARE(q.rowCount(), 1);
    q.sql().removeLast(); // the parameter goes with its line; its old value is not sent
    QCOMPARE(q.parameterNames(), QStringList());
    QVERIFY_DB(q.open());
    QCOMPARE(q.rowCount(), 1);
}

QTEST_GUILESS_MAIN(tst_Query)
#include "tst_query.moc"
