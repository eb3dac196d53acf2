/*
 * Checks how a column's type is found and then changed, with tables of cases and no database. A
 * type comes either from the text of a column declaration or from the meta type, length and
 * precision that Qt SQL reports. Both ways give a field type that the map rules can take, and the
 * rules then choose the type for the main connection. So NUMBER(12,3) is read as FmtBcd with 12
 * digits and scale 3, and the rules turn that into Double.
 */
#include "db/QtSqlBackend.h"
#include "db/TypeMapping.h"

#include <QTest>

using namespace r13::db;

// Lets a FieldType travel through the test tables, which keep their cells as QVariant. The macro
// has to stand outside any namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(r13::db::FieldType)

class tst_TypeMapping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainRules_data();
    void mainRules();
    void firstMatchingRuleWins();
    void declaredTypes_data();
    void declaredTypes();
    void qtSqlColumnTypes_data();
    void qtSqlColumnTypes();
};

// The Bcd rows sit on both sides of each limit at scale 0: 2 and 3 digits part Int8 from Int16, 4
// and 5 part Int16 from Int32, and at 9 digits the type stays Bcd. Moving a limit in the rules has
// to move its pair of rows here.
void tst_TypeMapping::mainRules_data()
{
    QTest::addColumn<FieldType>("source");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");
    QTest::addColumn<FieldType>("expected");

    QTest::newRow("FmtBcd 12,3 -> double") << FieldType::FmtBcd << 12 << 3 << FieldType::Double;
    QTest::newRow("FmtBcd 38,38 -> double") << FieldType::FmtBcd << 38 << 38 << FieldType::Double;
    QTest::newRow("FmtBcd scale 0 kept") << FieldType::FmtBcd << 38 << 0 << FieldType::FmtBcd;
    QTest::newRow("Bcd 1 -> int8") << FieldType::Bcd << 1 << 0 << FieldType::Int8;
    QTest::newRow("Bcd 2 -> int8") << FieldType::Bcd << 2 << 0 << FieldType::Int8;
    QTest::newRow("Bcd 3 -> int16") << FieldType::Bcd << 3 << 0 << FieldType::Int16;
    QTest::newRow("Bcd 4 -> int16") << FieldType::Bcd << 4 << 0 << FieldType::Int16;
    QTest::newRow("Bcd 5 -> int32") << FieldType::Bcd << 5 << 0 << FieldType::Int32;
    QTest::newRow("Bcd 8 -> int32") << FieldType::Bcd << 8 << 0 << FieldType::Int32;
    QTest::newRow("Bcd 9 kept") << FieldType::Bcd << 9 << 0 << FieldType::Bcd;
    QTest::newRow("Bcd with scale kept") << FieldType::Bcd << 4 << 2 << FieldType::Bcd;
    QTest::newRow("DateTime -> stamp") << FieldType::DateTime << 0 << 0 << FieldType::DateTimeStamp;
    QTest::newRow("String kept") << FieldType::String << 40 << 0 << FieldType::String;
    QTest::newRow("Double kept") << FieldType::Double << 0 << 0 << FieldType::Double;
}

void tst_TypeMapping::mainRules()
{
    QFETCH(FieldType, source);
    QFETCH(int, precision);
    QFETCH(int, scale);
    QFETCH(FieldType, expected);
    const ColumnType mapped = applyMapRules(mainConnectionRules(), {source, precision, scale});
    // Comparing the names makes a failed check print readable types.
    QCOMPARE(fieldTypeName(mapped.type), fieldTypeName(expected));
    // A rule replaces the type alone; digits and scale must come through unchanged, even where the
    // new type is Double.
    QCOMPARE(mapped.precision, precision);
    QCOMPARE(mapped.scale, scale);
}

void tst_TypeMapping::firstMatchingRuleWins()
{
    // Both rules take the same source and ranges and differ in the target, so a Bcd of 4 digits
    // fits both and the order alone decides for Int16.
    const QList<MapRule> rules{{FieldType::Bcd, 0, 10, 0, 0, FieldType::Int16},
                               {FieldType::Bcd, 0, 10, 0, 0, FieldType::Int32}};
    QCOMPARE(applyMapRules(rules, {FieldType::Bcd, 4, 0}).type, FieldType::Int16);
    // With no rule to match, the column keeps its own type.
    QCOMPARE(applyMapRules({}, {FieldType::Bcd, 4, 0}).type, FieldType::Bcd);
}

// A scale above zero gives FmtBcd, while a scale of zero, written or left out, gives Bcd. NUMBER
// without digits is the exception: it gives FmtBcd with 38 digits, whereas INTEGER gives Bcd with
// 38. For text types the precision carries the length, so VARCHAR2(88) gives 88.
void tst_TypeMapping::declaredTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");

    QTest::newRow("NUMBER(12,3)") << "NUMBER(12,3)" << FieldType::FmtBcd << 12 << 3;
    QTest::newRow("number ( 10 , 2 ) lower case") << "number ( 10 , 2 )" << FieldType::FmtBcd << 10 << 2;
    QTest::newRow("NUMBER(8,0)") << "NUMBER(8,0)" << FieldType::Bcd << 8 << 0;
    QTest::newRow("NUMBER(4)") << "NUMBER(4)" << FieldType::Bcd << 4 << 0;
    QTest::newRow("NUMBER") << "NUMBER" << FieldType::FmtBcd << 38 << 0;
    QTest::newRow("INTEGER") << "INTEGER" << FieldType::Bcd << 38 << 0;
    QTest::newRow("DATE") << "DATE" << FieldType::DateTime << 0 << 0;
    QTest::newRow("VARCHAR2(88)") << "VARCHAR2(88)" << FieldType::String << 88 << 0;
    QTest::newRow("CHAR(1)") << "CHAR(1)" << FieldType::String << 1 << 0;
    QTest::newRow("BLOB") << "BLOB" << FieldType::Blob << 0 << 0;
    QTest::newRow("FLOAT") << "FLOAT" << FieldType::Double << 0 << 0;
    QTest::newRow("computed") << "" << FieldType::Unknown << 0 << 0;
}

void tst_TypeMapping::declaredTypes()
{
    QFETCH(QString, declared);
    QFETCH(FieldType, type);
    QFETCH(int, precision);
    QFETCH(int, scale);
    const ColumnType got = embeddedDeclaredType(declared);
    QCOMPARE(fieldTypeName(got.type), fieldTypeName(type));
    QCOMPARE(got.precision, precision);
    QCOMPARE(got.scale, scale);
}

// For numbers, length holds the digits and precision the scale: 12 and 3 stand for NUMBER(12,3).
void tst_TypeMapping::qtSqlColumnTypes_data()
{
    QTest::addColumn<int>("metaType");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("precision");
    QTest::addColumn<FieldType>("type");

    QTest::newRow("NUMBER(12,3)") << int(QMetaType::Double) << 12 << 3 << FieldType::FmtBcd;
    QTest::newRow("NUMBER(4)") << int(QMetaType::Double) << 4 << 0 << FieldType::Bcd;
    // The negative precision must still lead to FmtBcd. A test for a scale above zero alone would
    // put this column with NUMBER(4) under Bcd.
    QTest::newRow("computed NUMBER") << int(QMetaType::Double) << 0 << -127 << FieldType::FmtBcd;
    QTest::newRow("DATE") << int(QMetaType::QDateTime) << 0 << 0 << FieldType::DateTime;
    QTest::newRow("VARCHAR2") << int(QMetaType::QString) << 40 << 0 << FieldType::String;
    QTest::newRow("BLOB") << int(QMetaType::QByteArray) << 0 << 0 << FieldType::Blob;
}

void tst_TypeMapping::qtSqlColumnTypes()
{
    QFETCH(int, metaType);
    QFETCH(int, length);
    QFETCH(int, precision);
    QFETCH(FieldType, type);
    QCOMPARE(fieldTypeName(QtSqlBackend::columnTypeOf(metaType, length, precision).type),
             fieldTypeName(type));
}

QTEST_GUILESS_MAIN(tst_TypeMapping)
#include "tst_typemapping.moc"
