/*
 * Exercises the free database routines against a real suite database: company logo, single-value
 * lookup, server clock and the value lists in CLAUSULA_IN. The routines take no connection; they
 * work through the TGlobal_Library that init() creates and opens, so one must be alive when they
 * are called. The database and the role password last for the whole run, while the module and its
 * session are renewed for each test row. Data written to the database may therefore outlive a
 * test, and tests that depend on it clear it or put it back.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "session/DatabaseRoutines.h"
#include "session/SessionFixture.h"
#include "session/U_Global_Library.h"
#include "suitedb/SuiteDatabase.h"

#include <QtTest>
#include <memory>

using namespace r13;
using db::TaggedValue;
using db::VariantTag;
using namespace r13::session;

// Lets TaggedValue serve as a column type in addColumn() and QFETCH().
Q_DECLARE_METATYPE(r13::db::TaggedValue)

class tst_DatabaseRoutines : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::SessionDatabase> database;
    std::unique_ptr<test::RolePasswordScope> rolePassword;
    std::unique_ptr<TGlobal_Library> module;

    // The rows of list `key` as "NUMERO|DATA|CARACTER" texts, in order of their values.
    QStringList clausulaRows(int key) const
    {
        // Reads through the same connection as the routines under test, so the rows are those that
        // their session sees.
        db::Query query(
            module->DBXConnection,
            {QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM KEPLO.CLAUSULA_IN WHERE CHAVE = :K "
                            "ORDER BY NUMERO, DATA, CARACTER")});
        query.bindInt32(QStringLiteral("K"), key);
        query.open();
        QStringList rows;
        for (int row = 0; row < query.rowCount(); ++row) {
            query.setCurrentRow(row);
            // A null number or date becomes an empty part, so the text shows which of the three
            // columns was filled: the number 5 gives "5||". Fifteen significant digits print
            // 1234.125 in full without binary rounding noise.
            rows << (query.field(0).isNull() ? QString()
                                             : QString::number(query.field(0).asDouble(), 'g', 15)) +
                        QLatin1Char('|') +
                        (query.field(1).isNull() ? QString()
                                                 : query.field(1).asDateTime().toString(Qt::ISODate)) +
                        QLatin1Char('|') + query.field(2).asString();
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        // Must be in place before init() opens the first connection, because the set-up that
        // follows a connect enables the role with this password.
        rolePassword = std::make_unique<test::RolePasswordScope>(suitedb::test::kRolePassword);
    }

    void init()
    {
        // Qt Test calls init() before each data row, so a company selected or a connection closed
        // by one row does not reach the next.
        module = std::make_unique<TGlobal_Library>();
        module->DBXConnection.setParam(db::ConnectionParams::Database, database->databaseName());
        module->DBXConnection.setParam(db::ConnectionParams::UserName, suitedb::test::kUser);
        module->DBXConnection.setParam(db::ConnectionParams::Password, suitedb::test::kPassword);
        // Company 1 is one that the user may reach; a company out of reach would make open() fail
        // here and stop the test before it starts.
        module->DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("1"));
        module->DBXConnection.open();
    }

    // A test may already have destroyed the module, as logoWithoutSession() does; resetting an
    // empty pointer does nothing.
    void cleanup() { module.reset(); }

    void cleanupTestCase()
    {
        // Taken down in reverse order of creation, after cleanup() has closed the last session on
        // the database.
        rolePassword.reset();
        database.reset();
    }

    void logo_data()
    {
        // The column found is false in three different situations: a null logo, bytes that do not
        // decode as a picture, and a company without a row. All of them must give an empty result
        // and no error.
        QTest::addColumn<double>("company");
        QTest::addColumn<bool>("found");
        QTest::newRow("a BMP") << 1.0 << true;
        QTest::newRow("no logo") << 2.0 << false;
        QTest::newRow("not a picture") << 3.0 << false;
        QTest::newRow("no such company") << 99.0 << false;
    }

    void logo()
    {
        QFETCH(double, company);
        QFETCH(bool, found);
        // Straight to the session: SetEmpresa refuses companies the user may not reach.
        db::Query select(module->DBXConnection,
                         {QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;")});
        select.bindDouble(QStringLiteral("empresa"), company);
        select.execute();
        // The routine receives no company code; it goes by the company selected in the session
        // just above.
        const std::optional<QImage> logo = CarregaLogotipoEmpresa();
        QCOMPARE(logo.has_value(), found);
        if (found) {
            QCOMPARE(logo->size(), test::sampleLogo().size());
            // BMP stores the pixels without loss, so the colour can be compared exactly. The point
            // (3, 2) lies inside the 8 by 4 picture.
            QCOMPARE(logo->pixelColor(3, 2), test::sampleLogo().pixelColor(3, 2));
        }
    }

    void logoWithoutSession()
    {
        // Two ways to have no session: first the module exists with its connection closed, then
        // the module itself is gone. Both must give no logo instead of an error.
        module->DBXConnection.close();
        QVERIFY(!CarregaLogotipoEmpresa());
        module.reset();
        QVERIFY(!CarregaLogotipoEmpresa());
    }

    void buscaValorCampo_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<TaggedValue>("key");
        QTest::addColumn<TaggedValue>("expected");
        const QString name = QStringLiteral("RAZAO_SOCIAL");
        const QString city = QStringLiteral("CIDADE");
        const QString code = QStringLiteral("CODIGO_EMPRESA");
        QTest::newRow("row found") << name << code << QString() << TaggedValue::int32(1)
                                   << TaggedValue::unicodeString(QStringLiteral("Frigorífico Um"));
        QTest::newRow("no row gives null")
            << name << code << QString() << TaggedValue::int32(99) << TaggedValue::null();
        // A row whose column is null differs from no row at all: the first gives empty text, the
        // second a null value. Company 2 exists but has no city.
        QTest::newRow("null column gives empty text")
            << city << code << QString() << TaggedValue::int32(2) << TaggedValue::unicodeString(QString());
        QTest::newRow("number as text") << code << code << QString() << TaggedValue::int16(3)
                                        << TaggedValue::unicodeString(QStringLiteral("3"));
        // The companies added by the fixture share UF 'MT', so the condition alone does not choose
        // between them; the key 3 is what leads to Goiânia.
        QTest::newRow("condition keeps the row")
            << city << code << QStringLiteral("UF = 'MT' OR UF IS NULL") << TaggedValue::real(3)
            << TaggedValue::unicodeString(QStringLiteral("Goiânia"));
        QTest::newRow("condition drops the row")
            << city << code << QStringLiteral("UF = 'SP'") << TaggedValue::int32(3) << TaggedValue::null();
        // The key is compared as one value. Were it pasted into the statement, "1 OR 1 = 1" would
        // match all companies and return a name instead of null.
        QTest::newRow("typed key stays a value")
            << name << code << QString() << TaggedValue::unicodeString(QStringLiteral("1 OR 1 = 1"))
            << TaggedValue::null();
        QTest::newRow("text key") << name << city << QString()
                                  << TaggedValue::ansiString(QStringLiteral("Goiânia"))
                                  << TaggedValue::unicodeString(QStringLiteral("Frigorífico Três"));
        QTest::newRow("null key gives null")
            << name << code << QString() << TaggedValue::null() << TaggedValue::null();
        // Company 2 has no city: a null key still equals nothing.
        QTest::newRow("null key misses a null column")
            << name << city << QString() << TaggedValue::null() << TaggedValue::null();
        // A TaggedValue without content behaves like a null key, and a condition that is true for
        // all rows does not change that.
        QTest::newRow("empty key gives null")
            << name << city << QStringLiteral("1 = 1") << TaggedValue() << TaggedValue::null();
    }

    void buscaValorCampo()
    {
        QFETCH(QString, column);
        QFETCH(QString, keyColumn);
        QFETCH(QString, condition);
        QFETCH(TaggedValue, key);
        QFETCH(TaggedValue, expected);
        const TaggedValue value =
            BuscaValorCampo(QStringLiteral("KEPLO_FIS.EMPRESA"), column, keyColumn, condition, key);
        // Null and empty text both read as "" through toString(), so the tag and the null flag are
        // compared as well to keep the two apart.
        QCOMPARE(int(value.tag()), int(expected.tag()));
        QCOMPARE(value.payload().toString(), expected.payload().toString());
        QCOMPARE(value.payload().isNull(), expected.payload().isNull());
    }

    void buscaValorCampoErrors()
    {
        // A key without a bindable type, and a column that does not exist: the error travels.
        QVERIFY(test::thrownMessage<db::DbError>([] {
            BuscaValorCampo(QStringLiteral("KEPLO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                            QStringLiteral("CODIGO_EMPRESA"), QString(), TaggedValue::int64(1));
        }));
        QVERIFY(test::thrownMessage<db::DbError>([] {
            BuscaValorCampo(QStringLiteral("KEPLO_FIS.EMPRESA"), QStringLiteral("NAO_EXISTE"),
                            QStringLiteral("CODIGO_EMPRESA"), QString(), TaggedValue::int32(1));
        }));
        // The connection is still usable: every query was released.
        QCOMPARE(BuscaValorCampo(QStringLiteral("KEPLO_FIS.EMPRESA"), QStringLiteral("UF"),
                                 QStringLiteral("CODIGO_EMPRESA"), QString(), TaggedValue::int32(1))
                     .payload()
                     .toString(),
                 QStringLiteral("MT"));
    }

    void serverClockFollowsServer()
    {
        // Five hours ahead, read back within a generous minute of the local clock.
        suitedb::setServerClockOffset(database->path(), 5.0 / 24.0);
        const QDateTime server = DataHoraServidor();
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would inherit the shifted clock.
        suitedb::setServerClockOffset(database->path(), 0);
        QVERIFY(server.isValid());
        QCOMPARE(server.time().msec(), 0);
        // The offset is given in days, so 5.0 / 24.0 means 18000 seconds; a difference between
        // 17941 and 18059 passes.
        const qint64 ahead = QDateTime::currentDateTime().secsTo(server);
        QVERIFY2(qAbs(ahead - 5 * 3600) < 60, qPrintable(QString::number(ahead)));
    }

    void serverClockNeedsConnection()
    {
        module->DBXConnection.close();
        QVERIFY(test::thrownMessage<db::DbError>([] { DataHoraServidor(); }));
    }

    void insereClausulaIn_data()
    {
        QTest::addColumn<TaggedValue>("value");
        QTest::addColumn<QString>("row"); // NUMERO|DATA|CARACTER, or empty when refused
        const QDateTime date(QDate(2024, 3, 5), QTime(14, 30, 0));
        QTest::newRow("16-bit integer") << TaggedValue::int16(-12) << QStringLiteral("-12||");
        QTest::newRow("32-bit integer") << TaggedValue::int32(123456) << QStringLiteral("123456||");
        QTest::newRow("single") << TaggedValue::single(2.5f) << QStringLiteral("2.5||");
        QTest::newRow("double") << TaggedValue::real(1234.125) << QStringLiteral("1234.125||");
        // Currency keeps four decimals, so 9.87654 comes back as 9.8765.
        QTest::newRow("currency") << TaggedValue::currency(9.87654) << QStringLiteral("9.8765||");
        QTest::newRow("unsigned byte") << TaggedValue::uint8(200) << QStringLiteral("200||");
        // A date goes into the DATA column with its time of day kept; the number and text parts
        // stay empty.
        QTest::newRow("date") << TaggedValue::date(date) << QStringLiteral("|2024-03-05T14:30:00|");
        QTest::newRow("8-bit string")
            << TaggedValue::ansiString(QStringLiteral("OP-1")) << QStringLiteral("||OP-1");
        QTest::newRow("Unicode string")
            << TaggedValue::unicodeString(QStringLiteral("Ação ' x")) << QStringLiteral("||Ação ' x");
        // From here on the types are refused. The empty row text is what tells the test to expect
        // an error.
        QTest::newRow("null") << TaggedValue::null() << QString();
        QTest::newRow("empty") << TaggedValue() << QString();
        QTest::newRow("Boolean") << TaggedValue::boolean(true) << QString();
        QTest::newRow("64-bit integer") << TaggedValue::int64(5) << QString();
        QTest::newRow("OLE string") << TaggedValue::oleString(QStringLiteral("x")) << QString();
    }

    void insereClausulaIn()
    {
        QFETCH(TaggedValue, value);
        QFETCH(QString, row);
        // Starts from an empty list 7, so the rows counted below come from this insert alone.
        LimpaClausulaIn(7);
        const std::optional<QString> error =
            test::thrownMessage<db::DbError>([&] { InsereClausulaIn(7, value); });
        // A refusal must carry this exact message and leave the list empty, which shows that
        // nothing was stored before the type was rejected.
        if (row.isEmpty()) {
            QCOMPARE(error.value_or(QString()), QStringLiteral("Tipo de dado inválido!"));
            QCOMPARE(clausulaRows(7), QStringList());
        } else {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QCOMPARE(clausulaRows(7), QStringList{row});
        }
    }

    void limpaThenThreeInserts()
    {
        InsereClausulaIn(1, TaggedValue::int32(900));
        InsereClausulaIn(1, TaggedValue::int32(901));
        InsereClausulaIn(2, TaggedValue::int32(5));
        // Clears list 1 alone: 900 and 901 disappear, while the 5 stored under list 2 must still
        // be there at the end.
        LimpaClausulaIn(1);
        InsereClausulaIn(1, TaggedValue::int32(10));
        InsereClausulaIn(1, TaggedValue::int32(11));
        InsereClausulaIn(1, TaggedValue::int32(12));
        // The outer parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(clausulaRows(1),
                 (QStringList{QStringLiteral("10||"), QStringLiteral("11||"), QStringLiteral("12||")}));
        QCOMPARE(clausulaRows(2), QStringList{QStringLiteral("5||")});
    }
};

QTEST_MAIN(tst_DatabaseRoutines)
#include "tst_databaseroutines.moc"
