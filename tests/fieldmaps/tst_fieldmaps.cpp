/*
 * Checks the global field maps, which lead from a data-set column to an API key and its JSON type,
 * and the list class that holds them. Each test starts with freshly built maps and releases them
 * afterwards, so a test may release or rebuild them without harm to the next. The table of lists
 * reaches the maps by name for the data-driven tests and by a loop for the checks that concern
 * them all. A process-wide count of live entries shows whether building, clearing and releasing
 * keep ownership right.
 */
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "support/Exceptions.h"

#include <QSet>
#include <QtTest>
#include <stdexcept>

using namespace r13::fieldmaps;

// Needed for the type column of the lookup table, whose cells are stored as QVariant.
Q_DECLARE_METATYPE(r13::fieldmaps::TJSONTipoCampo)

namespace {

// Points at the global owner and not at the map itself: building and releasing change what the
// owner holds, so a plain map pointer stored at start-up would not follow.
struct NamedList {
    const char *name;
    std::unique_ptr<FieldMap> *list;
};

// The sum in totalEntries follows the order of this table and comes to 87. A new map needs a row
// here, its size in that sum and a row in sizeAndEnds_data.
const NamedList allLists[] = {
    {"ListaEscalaAbate", &ListaEscalaAbate},
    {"ListaNotaFiscalProdutor", &ListaNotaFiscalProdutor},
    {"ListaClassificacaoCarcaca", &ListaClassificacaoCarcaca},
    {"ListaCarcacaPesoLote", &ListaCarcacaPesoLote},
    {"ListaCarcacaPeso", &ListaCarcacaPeso},
    {"ListaCarcacaLote", &ListaCarcacaLote},
    {"ListaLoteFornecedor", &ListaLoteFornecedor},
    {"ListaLadoCarcaca", &ListaLadoCarcaca},
};

// QVERIFY_THROWS_EXCEPTION is missing from Qt 5.15 and its older spelling is deprecated in Qt 6.
constexpr std::size_t totalEntries = 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4;

// Gives a borrowed pointer that is good until the maps are released. It is null for an unknown
// name and also for a known map that is not built, so callers check it first.
FieldMap *listNamed(const QString &name)
{
    for (const NamedList &named : allLists) {
        if (name == QLatin1String(named.name))
            return named.list->get();
    }
    return nullptr;
}

} // namespace

class tst_FieldMaps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sizeAndEnds_data();
    void sizeAndEnds();
    void lookup_data();
    void lookup();
    void walkingVisitsEveryBlankRow();
    void namesMatchEntriesAndKeysAreUnique();
    void carcassMapsDifferOnlyInWeightAndLot();

    void releaseFreesEveryEntryAndIsRepeatable();

    void listKeepsOrderAndRepeatsAndFindsTheFirst_data();
    void listKeepsOrderAndRepeatsAndFindsTheFirst();
    void listRejectsBadIndexAndNullEntry();
};

void tst_FieldMaps::init()
{
    buildFieldMaps();
}

// Runs after a failed test too, and also after a test that has already released the maps, so
// releasing twice has to be harmless.
void tst_FieldMaps::cleanup()
{
    releaseFieldMaps();
}

void tst_FieldMaps::sizeAndEnds_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("lastKey");

    QTest::newRow("EscalaAbate") << "ListaEscalaAbate" << 36 << "nr_op"
                                 << "id_monitoramento";
    QTest::newRow("NotaFiscalProdutor") << "ListaNotaFiscalProdutor" << 3 << "chave"
                                        << "serie";
    QTest::newRow("ClassificacaoCarcaca") << "ListaClassificacaoCarcaca" << 23 << "in_id_acabamento"
                                          << "in_cod_barra_ind";
    QTest::newRow("CarcacaPesoLote") << "ListaCarcacaPesoLote" << 5 << "in_dt_abate"
                                     << "in_nr_lote_abate";
    QTest::newRow("CarcacaPeso") << "ListaCarcacaPeso" << 4 << "in_dt_abate"
                                 << "in_peso";
    QTest::newRow("CarcacaLote") << "ListaCarcacaLote" << 4 << "in_dt_abate"
                                 << "in_nr_lote_abate";
    QTest::newRow("LoteFornecedor") << "ListaLoteFornecedor" << 8 << "v_dt_abate"
                                    << "v_nr_escala_abate";
    QTest::newRow("LadoCarcaca") << "ListaLadoCarcaca" << 4 << "in_dt_abate"
                                 << "in_nr_lado";
}

void tst_FieldMaps::sizeAndEnds()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(QString, firstKey);
    QFETCH(QString, lastKey);

    const FieldMap *map = listNamed(list);
    QVERIFY(map);
    // Comparing the count first ends the test when the map is shorter than expected; otherwise
    // entry(count - 1) would throw instead of giving a clear failure.
    QCOMPARE(map->count(), count);
    QCOMPARE(map->entry(0)->NomeColunaAPI(), firstKey);
    QCOMPARE(map->entry(count - 1)->NomeColunaAPI(), lastKey);
}

// Lookup ignores case but is otherwise exact: a trailing blank is not trimmed, and an API key is
// not accepted in place of a column name. The same column may stand in several maps at different
// positions, such as DATA_ABATE at 1 in the schedule and at 0 in the weight and lot map.
void tst_FieldMaps::lookup_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("index"); // -1: no entry
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<TJSONTipoCampo>("type");

    // Fills the type cell in rows that expect no entry; lookup() returns before it would compare
    // it.
    const auto none = TJSONTipoCampo::tpString;
    QTest::newRow("slaughter date in schedule") << "ListaEscalaAbate"
                                                << "DATA_ABATE" << 1 << "dt_abate" << TJSONTipoCampo::tpDate;
    QTest::newRow("lower case finds upper case") << "ListaEscalaAbate"
                                                 << "data_abate" << 1 << "dt_abate" << TJSONTipoCampo::tpDate;
    QTest::newRow("upper case finds lower case")
        << "ListaClassificacaoCarcaca"
        << "DATA_ABATE" << 3 << "in_dt_abate" << TJSONTipoCampo::tpDate;
    QTest::newRow("same column, other map") << "ListaCarcacaPesoLote"
                                            << "DATA_ABATE" << 0 << "in_dt_abate" << TJSONTipoCampo::tpDate;
    QTest::newRow("single blank finds the first of five")
        << "ListaEscalaAbate"
        << " " << 6 << "faz_num_lar_lau" << TJSONTipoCampo::tpString;
    QTest::newRow("integer type") << "ListaEscalaAbate"
                                  << "Quantidade" << 20 << "qtde" << TJSONTipoCampo::tpInteger;
    QTest::newRow("numeric type") << "ListaClassificacaoCarcaca"
                                  << "id_destino_mercado" << 5 << "in_id_destino_mercado"
                                  << TJSONTipoCampo::tpNumeric;
    // This row and the next show which column each smaller carcass map lacks, which the count
    // comparison further down cannot tell.
    QTest::newRow("no lot in weight map") << "ListaCarcacaPeso"
                                          << "ID_LOTE_ECOTRACE" << -1 << "" << none;
    QTest::newRow("no weight in lot map") << "ListaCarcacaLote"
                                          << "PESO" << -1 << "" << none;
    QTest::newRow("empty text is not the blank") << "ListaEscalaAbate"
                                                 << "" << -1 << "" << none;
    QTest::newRow("no trimming") << "ListaEscalaAbate"
                                 << "DATA_ABATE " << -1 << "" << none;
    QTest::newRow("API key is not a column") << "ListaEscalaAbate"
                                             << "dt_abate" << -1 << "" << none;
}

void tst_FieldMaps::lookup()
{
    QFETCH(QString, list);
    QFETCH(QString, column);
    QFETCH(int, index);
    QFETCH(QString, apiKey);
    QFETCH(TJSONTipoCampo, type);

    const FieldMap *map = listNamed(list);
    QVERIFY(map);
    QCOMPARE(map->indexOf(column), index);
    const TDeDadosParaJSON *found = map->find(column);
    // A miss must be told the same way by both calls: indexOf() gives -1 and find() gives null.
    if (index < 0) {
        QVERIFY(!found);
        return;
    }
    // Compares addresses: find() must hand out the entry the map owns, not a copy or a later entry
    // with the same name.
    QCOMPARE(found, map->entry(index));
    QCOMPARE(found->NomeColunaAPI(), apiKey);
    QCOMPARE(found->TipoDoCampoJSON(), type);
}

// Five entries share the blank as their column name, so a lookup by name can reach just the first
// of them. Code that needs all five keys has to walk by index, as here, and the order found must
// be that of the map.
void tst_FieldMaps::walkingVisitsEveryBlankRow()
{
    QStringList blankKeys;
    for (int i = 0; i < ListaEscalaAbate->count(); ++i) {
        if (ListaEscalaAbate->name(i) == QLatin1String(" "))
            blankKeys << ListaEscalaAbate->entry(i)->NomeColunaAPI();
    }
    const QStringList expected{"faz_num_lar_lau", "faz_num_licenca_ambiental", "faz_num_licenca_operacao",
                               "faz_num_sisbov", "dt_alteracao_escala"};
    QCOMPARE(blankKeys, expected);
    // The first blank entry is text, so its type says nothing about the others filed under the
    // blank.
    QCOMPARE(ListaEscalaAbate->find(QStringLiteral(" "))->TipoDoCampoJSON(), TJSONTipoCampo::tpString);
    QCOMPARE(ListaEscalaAbate->entry(34)->TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
}

// Guards the tables against copy slips: a key typed twice or a column filed under another name.
void tst_FieldMaps::namesMatchEntriesAndKeysAreUnique()
{
    for (const NamedList &named : allLists) {
        const FieldMap &map = **named.list;
        // The set starts empty for each map: a key has to be unique within its map, while
        // different maps may share one, as several do with in_dt_abate.
        QSet<QString> keys;
        for (int i = 0; i < map.count(); ++i) {
            const TDeDadosParaJSON *entry = map.entry(i);
            QVERIFY2(entry, named.name);
            // The name is given to the list apart from the entry, which carries its own, so the
            // two can drift apart. A walk that reads one and a conversion that reads the other
            // would then disagree.
            QCOMPARE(map.name(i), entry->NomeColunaDataSet());
            QVERIFY2(!entry->NomeColunaDataSet().isEmpty(), named.name);
            QVERIFY2(!entry->NomeColunaAPI().isEmpty(), named.name);
            QVERIFY2(!keys.contains(entry->NomeColunaAPI()), qPrintable(entry->NomeColunaAPI()));
            keys.insert(entry->NomeColunaAPI());
        }
    }
}

void tst_FieldMaps::carcassMapsDifferOnlyInWeightAndLot()
{
    // Matches entries by column name, not by position, so a smaller map may leave out a column in
    // the middle. The null test has to come first, because the comparisons after it read through
    // the pointer.
    const auto sameAsPesoLote = [](const FieldMap &map) {
        for (int i = 0; i < map.count(); ++i) {
            const TDeDadosParaJSON *full = ListaCarcacaPesoLote->find(map.name(i));
            if (!full || full->NomeColunaAPI() != map.entry(i)->NomeColunaAPI() ||
                full->TipoDoCampoJSON() != map.entry(i)->TipoDoCampoJSON())
                return false;
        }
        return true;
    };
    QVERIFY(sameAsPesoLote(*ListaCarcacaPeso));
    QVERIFY(sameAsPesoLote(*ListaCarcacaLote));
    // Together with the check above, a count of 4 against 5 means that one column is left out and
    // nothing else differs.
    QCOMPARE(ListaCarcacaPeso->count() + 1, ListaCarcacaPesoLote->count());
    QCOMPARE(ListaCarcacaLote->count() + 1, ListaCarcacaPesoLote->count());
}

void tst_FieldMaps::releaseFreesEveryEntryAndIsRepeatable()
{
    // The count covers the whole process, so the exact 87 holds only while no test leaves entries
    // of its own alive.
    QCOMPARE(TDeDadosParaJSON::liveInstances(), totalEntries);
    buildFieldMaps(); // a second build must neither duplicate nor leak
    QCOMPARE(TDeDadosParaJSON::liveInstances(), totalEntries);
    QCOMPARE(ListaEscalaAbate->count(), 36);

    // Both sides are checked: the owners must be null, so that nobody reads a released map, and
    // the count must be 0, so that the entries are really gone.
    releaseFieldMaps();
    for (const NamedList &named : allLists)
        QVERIFY2(!*named.list, named.name);
    QCOMPARE(TDeDadosParaJSON::liveInstances(), std::size_t{0});

    // Here the owners are already null, and a second release must leave everything as it is.
    releaseFieldMaps();
    QCOMPARE(TDeDadosParaJSON::liveInstances(), std::size_t{0});

    // Release must not be final: a new build has to give full maps again, with NR_LADO back at
    // index 3, the last of four.
    buildFieldMaps();
    QCOMPARE(TDeDadosParaJSON::liveInstances(), totalEntries);
    QCOMPARE(ListaLadoCarcaca->indexOf(QStringLiteral("NR_LADO")), 3);
}

// The searches run on the list data, PESO, localização, Peso. A search for "peso" fits indexes 1
// and 3 and must give 1; the accented one shows that case folding goes beyond ASCII, as Ç and Ã
// must match ç and ã.
void tst_FieldMaps::listKeepsOrderAndRepeatsAndFindsTheFirst_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("index");

    QTest::newRow("repeated name: first wins") << "peso" << 1;
    QTest::newRow("accented, other case") << "LOCALIZAÇÃO" << 2;
    QTest::newRow("absent") << "lote" << -1;
}

void tst_FieldMaps::listKeepsOrderAndRepeatsAndFindsTheFirst()
{
    QFETCH(QString, search);
    QFETCH(int, index);

    // init() has already built the global maps, so their entries are counted too and the test
    // compares with this start value instead of 0.
    const std::size_t before = TDeDadosParaJSON::liveInstances();
    {
        FieldMap map;
        const QStringList names{"data", "PESO", "localização", "Peso"};
        for (const QString &name : names)
            map.append(name,
                       std::make_unique<TDeDadosParaJSON>(name, name + "_api", TJSONTipoCampo::tpMoney));
        // PESO and Peso are equal for a search, yet both stay in the list, each with its own
        // spelling and position.
        QCOMPARE(map.count(), 4);
        QCOMPARE(map.name(3), QStringLiteral("Peso"));
        QCOMPARE(map.indexOf(search), index);
        map.clear();
        QVERIFY(map.isEmpty());
        // Checked while the map is still in scope, so it is clear() that must have destroyed the
        // four entries, not the map's destructor.
        QCOMPARE(TDeDadosParaJSON::liveInstances(), before);
    }
}

void tst_FieldMaps::listRejectsBadIndexAndNullEntry()
{
    FieldMap map;
    QVERIFY(r13::test::throws<std::invalid_argument>([&] { map.append(QStringLiteral("X"), nullptr); }));
    // A refused append must leave nothing behind; a name stored without its entry would turn up in
    // later lookups.
    QCOMPARE(map.count(), 0);
    QVERIFY(r13::test::throws<std::out_of_range>([&] { map.entry(0); }));
    // The map has three entries, so 0 to 2 are valid, and -1 and 3 are the nearest indexes outside
    // on either side.
    QVERIFY(r13::test::throws<std::out_of_range>([] { ListaNotaFiscalProdutor->name(-1); }));
    QVERIFY(r13::test::throws<std::out_of_range>([] { ListaNotaFiscalProdutor->name(3); }));
}

QTEST_GUILESS_MAIN(tst_FieldMaps)
#include "tst_fieldmaps.moc"
