/*
 * Turns hand-written rows into JSON records through the field maps and checks the types, the nulls
 * and the error for a value that does not fit. The maps are global, so they are built once before
 * the first test and released after the last.
 */
#include "fieldmaps/FieldMapJson.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "support/Exceptions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QtTest>
#include <stdexcept>

using namespace r13::fieldmaps;

// A data-set row through a map: every key of the map, in the map's JSON types.
class tst_FieldMapJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { buildFieldMaps(); }
    void cleanupTestCase() { releaseFieldMaps(); }

    void keysWithoutSourceAreNull()
    {
        // The row even has a column named by a single blank. Its value must not reach the keys
        // that the map files under that blank, which have no source.
        const QJsonObject record = recordFromRow(
            *ListaEscalaAbate, {{QStringLiteral(" "), QStringLiteral("x")},
                                {QStringLiteral("numero_ordem_producao"), 42.0},
                                {QStringLiteral("QUANTIDADE"), 12.6},
                                {QStringLiteral("DATA_ABATE"), QDateTime(QDate(2024, 3, 8), QTime(23, 59))}});
        // The record has all 36 keys of the map although the row brings four columns.
        QCOMPARE(record.size(), 36);
        for (const char *key : {"faz_num_lar_lau", "faz_num_licenca_ambiental", "faz_num_licenca_operacao",
                                "faz_num_sisbov", "dt_alteracao_escala"}) {
            QVERIFY2(record.contains(QLatin1String(key)), key);
            QVERIFY2(record[QLatin1String(key)].isNull(), key);
        }
        // Column names ignore case; a whole number in a text key has no fraction.
        QCOMPARE(record[QStringLiteral("nr_op")].toString(), QStringLiteral("42"));
        // An integer key rounds: 12.6 gives 13, not 12.
        QCOMPARE(record[QStringLiteral("qtde")].toDouble(), 13.0);
        QCOMPARE(record[QStringLiteral("dt_abate")].toString(), QStringLiteral("2024-03-08"));
        QVERIFY(record[QStringLiteral("faz_nome")].isNull()); // not in the row
    }

    void valueThatCannotTakeItsTypeIsAnError()
    {
        const auto error = r13::test::thrownMessage<std::invalid_argument>([] {
            recordFromRow(*ListaCarcacaPeso, {{QStringLiteral("PESO"), QStringLiteral("pesado")}});
        });
        // The optional is empty if no std::invalid_argument came; otherwise the message has to
        // name the column, so that a bad value can be traced.
        QVERIFY2(error && error->contains(QStringLiteral("PESO")), qPrintable(error.value_or(QString())));
    }
};

QTEST_MAIN(tst_FieldMapJson)
#include "tst_fieldmapjson.moc"
