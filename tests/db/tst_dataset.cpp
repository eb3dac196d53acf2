/*
 * Checks field lookup, row movement, local edits and the life of fields, using an in-memory
 * dataset that is filled again before each test. Fields read and write the current row, so moving
 * it changes what the same Field returns.
 */
#include "MemoryDataSet.h"
#include "db/DbError.h"
#include "support/Exceptions.h"

#include <QTest>

using namespace r13::db;

class tst_DataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fieldLookupIgnoresCase();
    void unknownFieldNamesTheField();
    void walkRowsInOrder();
    void emptyDataSetIsAtEof();
    void localEditConvertsToFieldType();
    void flagsAndFieldsSurviveReopen();
    void fieldsRebuiltWhenColumnsChange();

private:
    // One object serves all tests, so flags set on a field in one test can still be there in the
    // next; init() renews only columns and rows.
    MemoryDataSet m_data;
};

void tst_DataSet::init()
{
    m_data.fill({{"SEL", FieldType::Int32}, {"Codigo", FieldType::Int32}, {"Descrição", FieldType::String}},
                {{0, 10, "TRASEIRO"}, {0, 20, "PONTA DE AGULHA"}, {1, 30, "DIANTEIRO"}});
}

void tst_DataSet::fieldLookupIgnoresCase()
{
    QCOMPARE(m_data.fieldByName(QStringLiteral("codigo")).index(), 1);
    QCOMPARE(m_data.fieldByName(QStringLiteral("DESCRIÇÃO")).index(), 2);
    // Compares addresses: both lookups must give the same Field object. For an unknown name
    // findField returns null, where fieldByName throws.
    QCOMPARE(m_data.findField(QStringLiteral("sel")), &m_data.field(0));
    QCOMPARE(m_data.findField(QStringLiteral("NADA")), nullptr);
}

void tst_DataSet::unknownFieldNamesTheField()
{
    const auto e =
        r13::test::thrown<FieldNotFoundError>([&] { m_data.fieldByName(QStringLiteral("ATIVO")); });
    QVERIFY2(e, "no error");
    QCOMPARE(e->message(), QStringLiteral("Campo 'ATIVO' não encontrado."));
    QCOMPARE(e->fieldName(), QStringLiteral("ATIVO"));
}

void tst_DataSet::walkRowsInOrder()
{
    QList<int> codes;
    for (m_data.first(); !m_data.eof(); m_data.next())
        codes.append(m_data.fieldByName(QStringLiteral("CODIGO")).asInt());
    QCOMPARE(codes, (QList<int>{10, 20, 30}));
    QCOMPARE(m_data.currentRow(), 2); // eof leaves the last row current
    // Choosing a row directly clears the eof left by the loop. With three rows the valid indexes
    // are 0 to 2, so 3 is refused.
    m_data.setCurrentRow(1);
    QVERIFY(!m_data.eof());
    QCOMPARE(m_data.field(2).asString(), QStringLiteral("PONTA DE AGULHA"));
    QVERIFY(r13::test::throws<DbError>([&] { m_data.setCurrentRow(3); }));
}

void tst_DataSet::emptyDataSetIsAtEof()
{
    MemoryDataSet empty;
    empty.fill({{"A", FieldType::Int32}}, {});
    QVERIFY(empty.eof());
    // Without rows there is no current one. Reading a field then gives null or 0, but writing has
    // nowhere to go and throws.
    QCOMPARE(empty.currentRow(), -1);
    QVERIFY(empty.field(0).isNull());
    QCOMPARE(empty.field(0).asInt(), 0);
    QVERIFY(r13::test::throws<DbError>([&] { empty.field(0).setValue(1); }));
}

void tst_DataSet::localEditConvertsToFieldType()
{
    m_data.setCurrentRow(1);
    m_data.fieldByName(QStringLiteral("SEL")).setValue(QStringLiteral("1"));
    // The cell's own type is checked because asInt() alone could hide a value still stored as
    // text.
    QCOMPARE(m_data.cell(1, 0).userType(), int(QMetaType::Int));
    QCOMPARE(m_data.fieldByName(QStringLiteral("SEL")).asInt(), 1);
    QCOMPARE(m_data.cell(0, 0).toInt(), 0); // other rows untouched
}

void tst_DataSet::flagsAndFieldsSurviveReopen()
{
    Field &codigo = m_data.fieldByName(QStringLiteral("CODIGO"));
    codigo.setProviderFlags(ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
    codigo.setRequired(true);
    // The reference codigo is used again after the refill, so close() may drop the rows but not
    // destroy the Field.
    m_data.close();
    QCOMPARE(m_data.rowCount(), 0);
    init();
    QCOMPARE(&m_data.fieldByName(QStringLiteral("CODIGO")), &codigo);
    QCOMPARE(codigo.providerFlags(), ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
    QVERIFY(codigo.required());
    QCOMPARE(codigo.asInt(), 10);
}

void tst_DataSet::fieldsRebuiltWhenColumnsChange()
{
    // Codigo moves from index 1 to 0 and changes case, yet keeps its flags: they follow the name,
    // not the position. NOVO starts with the default flags.
    m_data.field(1).setProviderFlags(pfInKey);
    m_data.fill({{"CODIGO", FieldType::Int32}, {"NOVO", FieldType::String}}, {{5, "x"}});
    QCOMPARE(m_data.fieldCount(), 2);
    QCOMPARE(m_data.fieldByName(QStringLiteral("codigo")).providerFlags(), ProviderFlags(pfInKey));
    QCOMPARE(m_data.findField(QStringLiteral("SEL")), nullptr);
    QCOMPARE(m_data.fieldByName(QStringLiteral("NOVO")).providerFlags(),
             ProviderFlags(pfInUpdate) | pfInWhere);
}

QTEST_GUILESS_MAIN(tst_DataSet)
#include "tst_dataset.moc"
