#include "MapRows.h"
#include "reporting/TextInk.h"
#include "reporting/layout/PageSet.h"

#include <QtTest>
#include <cmath>
#include <stdexcept>

using namespace r13::report;
using r13::reporting::MemoryRowSource;
using r13::reporting::PageItem;
using r13::reporting::PageSet;

Q_DECLARE_METATYPE(QList<r13::report::LegendGap>)

namespace {

constexpr double Margin = 6.35;

// A deboning map over rows in memory, with the window's state and the logo and legend hooks
// under the test's control.
struct MapFixture {
    MemoryRowSource rows{mapFields()};
    MemoryRowSource legend{DeboningMapReport::legendFields()};
    RelatorioParametros state;
    std::function<std::optional<QImage>()> logo = [] { return std::optional<QImage>(); };
    QList<LegendGap> gaps;
    int logoCalls = 0;
    int legendCalls = 0;
    int gapCalls = 0;
    DeboningMapReport map{
        DeboningMapHooks{[this] {
                             ++logoCalls;
                             return logo();
                         },
                         [this](const RelatorioParametros &) -> r13::reporting::RowSource * {
                             ++legendCalls;
                             return &legend;
                         },
                         [this](const RelatorioParametros &) {
                             ++gapCalls;
                             return gaps;
                         }}};

    MapFixture()
    {
        map.setPipeline(&rows);
        map.ppRelatorio.setPrintDateTime(QDateTime(QDate(2024, 3, 11), QTime(7, 45)));
        state.dataAbate = QDate(2024, 3, 8);
        state.dataAbateFinal = QDate(2024, 3, 9);
        state.dataDesossaInicial = QDateTime(QDate(2024, 3, 10), QTime(6, 0));
        state.dataDesossaFinal = QDateTime(QDate(2024, 3, 10), QTime(18, 30, 15));
        addOrderRows(rows, QDate(2024, 3, 10), 10, 3);
        addOrderRows(rows, QDate(2024, 3, 10), 11, 2);
        addOrderRows(rows, QDate(2024, 3, 11), 12, 4);
        addLegendRow(legend, 4, 3, 2, QStringLiteral("UE - União Europeia"));
        addLegendRow(legend, 5, 0, 0, QStringLiteral("MI - Mercado Interno"));
    }

    std::shared_ptr<PageSet> generate()
    {
        map.setParameters(state);
        return map.generate();
    }
};

std::vector<PageItem> itemsNamed(const PageSet &pages, const QString &name)
{
    std::vector<PageItem> out;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (PageItem &item : pages.itemsNamed(page, name))
            out.push_back(std::move(item));
    }
    return out;
}

QStringList texts(const PageSet &pages, const QString &name)
{
    QStringList out;
    for (const PageItem &item : itemsNamed(pages, name))
        out << item.text;
    return out;
}

// Every item of every page, as text: what a reader of the paper would see.
QStringList snapshot(const PageSet &pages)
{
    QStringList out;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (const PageItem &item : pages.page(page).items)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(page)
                       .arg(pages.name(item))
                       .arg(int(item.kind))
                       .arg(double(item.x), 0, 'f', 3)
                       .arg(double(item.y), 0, 'f', 3)
                       .arg(double(item.width), 0, 'f', 3)
                       .arg(double(item.height), 0, 'f', 3)
                       .arg(item.text);
    }
    return out;
}

bool near(double actual, double expected)
{
    return std::fabs(actual - expected) < 0.01;
}

} // namespace

// The printed deboning map: column layouts, legend widths, header texts and what the handlers
// decide, read from the laid-out pages.
class tst_DeboningMapLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnLayouts_data();
    void columnLayouts();
    void designLayoutComesBack();
    void legendPiecesWidths_data();
    void legendPiecesWidths();
    void headerTexts_data();
    void headerTexts();
    void legendPrintsOnlyWhenAskedAndFilled_data();
    void legendPrintsOnlyWhenAskedAndFilled();
    void legendBlankForZero();
    void totalsPerOrderDateAndReport();
    void logoLoadedOnceAndFailuresSwallowed_data();
    void logoLoadedOnceAndFailuresSwallowed();
    void longOrderListPushesHeaderDown();
    void legendGapNamedUnderTheLegend_data();
    void legendGapNamedUnderTheLegend();
    void largeFiguresPrintWhole_data();
    void largeFiguresPrintWhole();
};

void tst_DeboningMapLayout::columnLayouts_data()
{
    // "element:left" or "element:left/width" in millimetres from the band, or "element:-" for hidden.
    QTest::addColumn<bool>("peso");
    QTest::addColumn<bool>("horario");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("weight and time") << true << true
                                     << QStringList{"ppreclblSif:97.897",
                                                    "pplblSif:98.953",
                                                    "ppedtSif:99.22",
                                                    "pplnaPesoSif:97.897",
                                                    "pprecHorario:106.362",
                                                    "pplblHorario:108.478",
                                                    "pplblDesossa:108.478",
                                                    "ppedtHorario:108.478",
                                                    "pplnaSifHorario:106.362",
                                                    "ppreclblHabilitacao:127.528",
                                                    "pplblHabilitacao:128.323",
                                                    "ppedtHabilitacao:128.323",
                                                    "pplnaHorarioHabilitacao:127.528",
                                                    "ppreclblConformePara:146.05/51.328",
                                                    "pplblConformePara:153.987",
                                                    "ppedtConformePara:147.373/48.417",
                                                    "pplnaHabilitacaoConformePara:146.05",
                                                    "pprecPeso:76.2",
                                                    "ppedtPeso:78.317",
                                                    "pplnaSisbovPeso:76.2",
                                                    "ppedtSomaPesoOP:74.877",
                                                    "pplblKgOp:96.573",
                                                    "ppedtSomaPesoGeral:74.877",
                                                    "ppedtPesoGeralTotal:181.24"};
    QTest::newRow("weight only") << true << false
                                 << QStringList{"ppreclblSif:97.897",
                                                "pplblSif:98.953",
                                                "ppedtSif:99.22",
                                                "pplnaPesoSif:97.897",
                                                "pprecHorario:-",
                                                "pplblHorario:-",
                                                "pplblDesossa:-",
                                                "ppedtHorario:-",
                                                "pplnaSifHorario:106.362",
                                                "ppreclblHabilitacao:106.329",
                                                "pplblHabilitacao:106.858",
                                                "ppedtHabilitacao:106.858",
                                                "pplnaHorarioHabilitacao:124.615",
                                                "ppreclblConformePara:124.32/73.058",
                                                "pplblConformePara:144.183",
                                                "ppedtConformePara:125.644/70.414",
                                                "pplnaHabilitacaoConformePara:-",
                                                "ppedtPeso:78.317",
                                                "pplnaSisbovPeso:76.2",
                                                "ppedtSomaPesoData:74.877"};
    QTest::newRow("time only") << false << true
                               << QStringList{"ppreclblSif:76.167",
                                              "pplblSif:77.224",
                                              "ppedtSif:77.224",
                                              "pplnaPesoSif:84.645",
                                              "pprecHorario:84.633",
                                              "pplblHorario:87.013",
                                              "pplblDesossa:87.013",
                                              "ppedtHorario:87.013",
                                              "pplnaSifHorario:105.832",
                                              "ppreclblHabilitacao:105.799",
                                              "pplblHabilitacao:106.327",
                                              "ppedtHabilitacao:106.329",
                                              "pplnaHorarioHabilitacao:124.348",
                                              "ppreclblConformePara:124.32/73.061",
                                              "pplblConformePara:144.183",
                                              "ppedtConformePara:126.175/69.619",
                                              "pplnaHabilitacaoConformePara:-",
                                              "pprecPeso:-",
                                              "pplblPeso:-",
                                              "ppedtPeso:-",
                                              "pplnaSisbovPeso:76.2",
                                              "ppedtSomaPesoOP:-",
                                              "pplblKgData:-",
                                              "ppedtPesoTraseiro:-",
                                              "ppedtPesoGeralTotal:-"};
    QTest::newRow("neither") << false << false
                             << QStringList{"ppreclblSif:76.167",
                                            "pplblSif:77.224",
                                            "ppedtSif:77.224",
                                            "pplnaPesoSif:84.645",
                                            "pprecHorario:-",
                                            "ppedtHorario:-",
                                            "pplnaSifHorario:103.182",
                                            "ppreclblHabilitacao:84.6",
                                            "pplblHabilitacao:85.128",
                                            "ppedtHabilitacao:85.128",
                                            "pplnaHorarioHabilitacao:-",
                                            "ppreclblConformePara:103.119/94.257",
                                            "pplblConformePara:131.463",
                                            "ppedtConformePara:104.178/91.877",
                                            "pplnaHabilitacaoConformePara:-",
                                            "pprecPeso:-",
                                            "ppedtPeso:-",
                                            "pplnaSisbovPeso:76.2",
                                            "ppedtSomaPesoOP:-",
                                            "pplblKgOp:-",
                                            "ppedtSomaPesoData:-",
                                            "ppedtSomaPesoGeral:-",
                                            "pplblKgGeral:-",
                                            "ppreclblPesoTraseiro:-",
                                            "pplblPesoGeral:-",
                                            "pprecedtPesoAgulha:-",
                                            "ppedtPesoDianteiroTotal:-"};
}

void tst_DeboningMapLayout::columnLayouts()
{
    QFETCH(bool, peso);
    QFETCH(bool, horario);
    QFETCH(QStringList, expected);
    MapFixture f;
    f.state.ckbExibePeso = peso;
    f.state.ckbExibeHorario = horario;
    const auto pages = f.generate();
    for (const QString &entry : expected) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        const QString where = entry.section(QLatin1Char(':'), 1);
        const auto items = itemsNamed(*pages, name);
        if (where == QLatin1String("-")) {
            QVERIFY2(items.empty(), qPrintable(name + QStringLiteral(" should be hidden")));
            continue;
        }
        QVERIFY2(!items.empty(), qPrintable(name + QStringLiteral(" is missing")));
        const double left = double(items.front().x) - Margin;
        const double expectedLeft = where.section(QLatin1Char('/'), 0, 0).toDouble();
        // A code wider than its box ("1234" of SIF) takes room on both sides, centred where the box is.
        const double boxWidth = f.map.ppRelatorio.at(name).geometry().width();
        const bool centredWider = items.front().kind == PageItem::Kind::Text &&
                                  items.front().width > boxWidth &&
                                  near(left + double(items.front().width) / 2, expectedLeft + boxWidth / 2);
        QVERIFY2(near(left, expectedLeft) || centredWider,
                 qPrintable(QStringLiteral("%1 at %2, expected %3").arg(name).arg(left).arg(where)));
        if (where.contains(QLatin1Char('/'))) {
            const double width = double(items.front().width);
            QVERIFY2(
                near(width, where.section(QLatin1Char('/'), 1).toDouble()),
                qPrintable(QStringLiteral("%1 is %2 wide, expected %3").arg(name).arg(width).arg(where)));
        }
    }
    // The last column always reaches the right edge.
    const auto box = itemsNamed(*pages, QStringLiteral("ppreclblConformePara"));
    QVERIFY(std::fabs(double(box.front().x + box.front().width) - Margin - 197.378) < 0.01);
}

void tst_DeboningMapLayout::designLayoutComesBack()
{
    MapFixture f;
    const QStringList design = snapshot(*f.generate());
    QVERIFY(design.size() > 100);
    for (const auto &[peso, horario] : {std::pair{false, false}, {true, false}, {false, true}}) {
        f.state.ckbExibePeso = peso;
        f.state.ckbExibeHorario = horario;
        QVERIFY(snapshot(*f.generate()) != design);
        f.state.ckbExibePeso = true;
        f.state.ckbExibeHorario = true;
        const QStringList again = snapshot(*f.generate());
        QCOMPARE(again.size(), design.size());
        for (int i = 0; i < design.size(); ++i)
            QCOMPARE(again.at(i), design.at(i));
    }
}

void tst_DeboningMapLayout::legendPiecesWidths_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("withWeight");
    QTest::addColumn<double>("withoutWeight");
    QTest::newRow("hindquarter caption box") << "ppreclblPecaTraseiro" << 12.436 << 28.839;
    QTest::newRow("forequarter caption box") << "ppreclblPecaDianteiro" << 12.172 << 28.448;
    QTest::newRow("short plate caption box") << "ppreclblPecaAgulha" << 12.436 << 28.839;
    QTest::newRow("overall caption box") << "ppreclblPecaGeral" << 12.436 << 28.6;
    QTest::newRow("hindquarter row box") << "pprecedtPecaTraseiro" << 12.169 << 28.839;
    QTest::newRow("forequarter total box") << "pprecedtPecaDianteiroTotal" << 12.436 << 28.839;
    QTest::newRow("overall total box") << "pprecedtPecaGeralTotal" << 12.436 << 28.6;
    QTest::newRow("short plate caption") << "pplblPecaAgulha" << 10.848 << 26.723;
    QTest::newRow("forequarter value") << "ppedtPecaDianteiro" << 10.848 << 26.723;
    QTest::newRow("hindquarter total") << "ppedtPecaTraseiroTotal" << 10.848 << 26.723;
    QTest::newRow("overall value") << "ppedtPecaGeral" << 10.848 << 26.749;
    QTest::newRow("overall total") << "ppedtPecaGeralTotal" << 10.848 << 26.749;
}

void tst_DeboningMapLayout::legendPiecesWidths()
{
    QFETCH(QString, element);
    QFETCH(double, withWeight);
    QFETCH(double, withoutWeight);
    MapFixture f;
    for (const bool peso : {false, true, false}) {
        f.state.ckbExibePeso = peso;
        const auto pages = f.generate();
        const auto items = itemsNamed(*pages, element);
        QVERIFY(!items.empty());
        const double width = double(items.front().width);
        QVERIFY2(near(width, peso ? withWeight : withoutWeight), qPrintable(QString::number(width)));
    }
}

void tst_DeboningMapLayout::headerTexts_data()
{
    QTest::addColumn<bool>("abate");
    QTest::addColumn<bool>("desossa");
    QTest::addColumn<bool>("emissao");
    QTest::addColumn<QStringList>("slaughter"); // start, "à", end; empty when not printed
    QTest::addColumn<QStringList>("deboning");
    QTest::newRow("defaults") << true << false << false << QStringList{"08/03/2024", "à", "09/03/2024"}
                              << QStringList();
    QTest::newRow("slaughter filter off") << false << false << true << QStringList() << QStringList();
    QTest::newRow("both ranges, emission date")
        << true << true << true << QStringList{"08/03/2024", "à", "09/03/2024"}
        << QStringList{"10/03/2024 06:00:00", "à", "10/03/2024 18:30:15"};
}

void tst_DeboningMapLayout::headerTexts()
{
    QFETCH(bool, abate);
    QFETCH(bool, desossa);
    QFETCH(bool, emissao);
    QFETCH(QStringList, slaughter);
    QFETCH(QStringList, deboning);
    MapFixture f;
    f.state.cbFiltrarDataAbate = abate;
    f.state.cbFiltrarDataDesossa = desossa;
    f.state.ImprimiDataEmissao = emissao;
    f.state.lblFamilia = QStringLiteral("TRASEIRO BOI");
    f.state.lblHabilitacao = QStringLiteral("UE - União Europeia");
    f.state.listaOPFiltro = QStringLiteral("12, 15");
    const auto pages = f.generate();
    QVERIFY(pages->pageCount() >= 1);
    for (int page = 0; page < pages->pageCount(); ++page) {
        const auto text = [&](const char *name) {
            const auto items = pages->itemsNamed(page, QString::fromLatin1(name));
            return items.empty() ? QString() : items.front().text;
        };
        const QStringList printedSlaughter =
            QStringList{text("ppLblDataAbate"), text("ppLabel18"), text("ppLblDataAbateFinal")};
        QCOMPARE(printedSlaughter.join(QString()), slaughter.join(QString()));
        QCOMPARE(QStringList(
                     {text("ppLblEntradaDesossaInicio"), text("ppLabel6"), text("ppLblEntradaDesossaFinal")})
                     .join(QString()),
                 deboning.join(QString()));
        QCOMPARE(text("pplblFiltroDataAbate"), QStringLiteral("Data do Abate:"));
        QCOMPARE(text("ppLbFamilia"), QStringLiteral("TRASEIRO BOI"));
        QCOMPARE(text("ppLbProcedencia"), QStringLiteral("UE - União Europeia"));
        QCOMPARE(text("ppLblOrdemProducao"), QStringLiteral("12, 15"));
        QCOMPARE(text("ppLabel3"), emissao ? QStringLiteral("Emissão:") : QString());
        QCOMPARE(text("ppSystemVariable1"), emissao ? QStringLiteral("11/03/2024 07:45") : QString());
        QCOMPARE(text("ppedtUsuario"), QStringLiteral("DEMO"));
        QCOMPARE(text("ppSystemVariable2"),
                 QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages->pageCount()));
    }
}

void tst_DeboningMapLayout::legendPrintsOnlyWhenAskedAndFilled_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("hasRows");
    QTest::addColumn<int>("queries");
    QTest::addColumn<bool>("printed");
    QTest::newRow("asked, with rows") << true << true << 1 << true;
    QTest::newRow("asked, no rows") << true << false << 1 << false;
    QTest::newRow("not asked") << false << true << 0 << false;
}

void tst_DeboningMapLayout::legendPrintsOnlyWhenAskedAndFilled()
{
    QFETCH(bool, asked);
    QFETCH(bool, hasRows);
    QFETCH(int, queries);
    QFETCH(bool, printed);
    MapFixture f;
    f.state.CkB_ExibirLegenda = asked;
    if (!hasRows)
        f.legend.clear();
    // A legend shown by an earlier request must not linger in the next one.
    f.generate();
    f.legendCalls = 0;
    const auto pages = f.generate();
    QCOMPARE(f.legendCalls, queries);
    QCOMPARE(texts(*pages, QStringLiteral("pplblLegenda")).size(), printed ? 1 : 0);
    QCOMPARE(texts(*pages, QStringLiteral("ppedtDestino")).size(), printed ? 2 : 0);
    QCOMPARE(texts(*pages, QStringLiteral("pplblTotalGeral")), QStringList{QStringLiteral("Total Geral")});
}

void tst_DeboningMapLayout::legendBlankForZero()
{
    MapFixture f;
    addLegendRow(f.legend, 0, 0, 0, QStringLiteral("X - Sem peças"));
    const auto pages = f.generate();
    QCOMPARE(texts(*pages, QStringLiteral("ppedtDestino")),
             QStringList({"UE - União Europeia", "MI - Mercado Interno", "X - Sem peças"}));
    // The three kinds print nothing for zero; the overall pair prints its zeros.
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaTraseiro")), QStringList({"4", "5"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaDianteiro")), QStringList({"3"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoAgulha")), QStringList({"40,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaGeral")), QStringList({"9", "5", "0"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoGeral")), QStringList({"375,000", "250,000", "0,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaTraseiroTotal")), QStringList({"9"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoDianteiroTotal")), QStringList({"135,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaGeralTotal")), QStringList({"14"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoGeralTotal")), QStringList({"625,000"}));

    f.legend.clear();
    addLegendRow(f.legend, 2, 0, 0, QStringLiteral("MI - Mercado Interno"));
    const auto onlyHindquarters = f.generate();
    QVERIFY(texts(*onlyHindquarters, QStringLiteral("ppedtPecaAgulhaTotal")).isEmpty());
    QVERIFY(texts(*onlyHindquarters, QStringLiteral("ppedtPesoDianteiroTotal")).isEmpty());
}

void tst_DeboningMapLayout::totalsPerOrderDateAndReport()
{
    MapFixture f;
    const auto pages = f.generate();
    QCOMPARE(texts(*pages, QStringLiteral("ppedtQtdeOP")), QStringList({"3", "2", "4"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtSomaPesoOP")),
             QStringList({"303,000", "201,000", "406,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtQtdeData")), QStringList({"5", "4"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtSomaPesoData")), QStringList({"504,000", "406,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtQtdeGeral")), QStringList({"9"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtSomaPesoGeral")), QStringList({"910,000"}));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPeso")).first(), QStringLiteral("100,000"));
    QCOMPARE(texts(*pages, QStringLiteral("ppedtDataEntrada")),
             QStringList({"10/03/2024", "10/03/2024", "11/03/2024"}));
}

void tst_DeboningMapLayout::logoLoadedOnceAndFailuresSwallowed_data()
{
    QTest::addColumn<int>("outcome"); // 0 a picture, 1 nothing, 2 an error
    QTest::addColumn<bool>("printed");
    QTest::newRow("picture") << 0 << true;
    QTest::newRow("company without logo") << 1 << false;
    QTest::newRow("failed read") << 2 << false;
}

void tst_DeboningMapLayout::logoLoadedOnceAndFailuresSwallowed()
{
    QFETCH(int, outcome);
    QFETCH(bool, printed);
    MapFixture f;
    f.logo = [outcome]() -> std::optional<QImage> {
        if (outcome == 2)
            throw std::runtime_error("ORA-00942: table or view does not exist");
        if (outcome == 1)
            return std::nullopt;
        QImage picture(200, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        return picture;
    };
    for (int request = 0; request < 2; ++request) {
        const auto pages = f.generate();
        QCOMPARE(pages->itemsNamed(0, QStringLiteral("ppImage1")).size(), size_t(printed ? 1 : 0));
        QCOMPARE(texts(*pages, QStringLiteral("ppedtQtdeGeral")), QStringList({"9"}));
    }
    QCOMPARE(f.logoCalls, 1);
}

void tst_DeboningMapLayout::longOrderListPushesHeaderDown()
{
    MapFixture f;
    const auto shortList = f.generate();
    QStringList orders;
    for (int order = 10000; order < 10090; ++order)
        orders << QString::number(order);
    f.state.listaOPFiltro = orders.join(QStringLiteral(", "));
    const auto longList = f.generate();

    const PageItem list = longList->itemsNamed(0, QStringLiteral("ppLblOrdemProducao")).front();
    const PageItem inspection = longList->itemsNamed(0, QStringLiteral("ppedtInspecaoFederal")).front();
    const PageItem box = longList->itemsNamed(0, QStringLiteral("pprecFiltros")).front();
    const PageItem bar = longList->itemsNamed(0, QStringLiteral("pprecBarraOP")).front();
    QVERIFY(list.height > 2 * shortList->itemsNamed(0, QStringLiteral("ppLblOrdemProducao")).front().height);
    QVERIFY(inspection.y >= list.y + list.height);
    QVERIFY(box.y + box.height >= inspection.y + inspection.height);
    QVERIFY(bar.y >= box.y + box.height);
    QCOMPARE(longList->itemsNamed(0, QStringLiteral("ppLblOrdemProducao")).front().text, orders.join(", "));
    // Back to a short list, the header is the design's again.
    f.state.listaOPFiltro = QStringLiteral("<Todas>");
    QCOMPARE(snapshot(*f.generate()), snapshot(*shortList));
}

void tst_DeboningMapLayout::legendGapNamedUnderTheLegend_data()
{
    // The fixture's report: 9 quarters, 910,000 kg.
    QTest::addColumn<int>("legendPieces");
    QTest::addColumn<QList<LegendGap>>("gaps");
    QTest::addColumn<QString>("line");
    using R = LegendGapReason;
    QTest::newRow("totals agree: no line, no query") << 9 << QList<LegendGap>() << QString();
    QTest::newRow("every missing piece explained")
        << 6 << QList<LegendGap>{{R::FamiliaSemReferencia, 1, 101.0}, {R::PesadoPorPeca, 2, 203.0}}
        << QStringLiteral("3 peças (610,000 kg) do relatório não entram na legenda: 2 de lotes pesados por "
                          "peça, 1 de família sem referência de rastreabilidade.");
    QTest::newRow("what the reasons do not explain is said")
        << 7 << QList<LegendGap>{{R::EmpresaSemParametros, 1, 100.0}}
        << QStringLiteral("2 peças (560,000 kg) do relatório não entram na legenda: 1 de empresa sem "
                          "parâmetros de abate, 1 por outro motivo.");
    QTest::newRow("legend larger than the report")
        << 11 << QList<LegendGap>()
        << QStringLiteral("A legenda conta 2 peças a mais que o relatório (legenda: 550,000 kg; relatório: "
                          "910,000 kg): a habilitação ou o endereço da carcaça diferem dos do relatório.");
}

void tst_DeboningMapLayout::legendGapNamedUnderTheLegend()
{
    QFETCH(int, legendPieces);
    QFETCH(QList<LegendGap>, gaps);
    QFETCH(QString, line);
    MapFixture f;
    f.legend.clear();
    // One qualification row whose "Total Geral" pair is the given pieces; weight 910 when they agree.
    f.legend.appendRow({legendPieces, 0, 0, legendPieces * 50.0, 0, 0,
                        legendPieces == 9 ? 910.0 : legendPieces * 50.0, legendPieces, QStringLiteral("E"),
                        QStringLiteral("UE - União Europeia")});
    f.gaps = gaps;
    const auto pages = f.generate();
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaGeralTotal")),
             QStringList{QString::number(legendPieces)});
    QCOMPARE(texts(*pages, QStringLiteral("pplblLegendaDiferenca")),
             line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(f.gapCalls, line.isEmpty() ? 0 : 1);
    if (line.isEmpty())
        return;
    // One line under the legend's totals, across the legend's width, on the same page.
    const PageItem under = itemsNamed(*pages, QStringLiteral("pplblLegendaDiferenca")).front();
    const PageItem total = itemsNamed(*pages, QStringLiteral("pprecLegendaTotal")).front();
    QVERIFY(near(under.x, total.x));
    QVERIFY(under.y >= total.y + total.height);
    QVERIFY(under.y < total.y + total.height + 2.0);
    QVERIFY(near(under.width, total.width));

    // Legend switched off: no legend, no line, no question asked.
    f.gapCalls = 0;
    f.state.CkB_ExibirLegenda = false;
    QVERIFY(texts(*f.generate(), QStringLiteral("pplblLegendaDiferenca")).isEmpty());
    QCOMPARE(f.gapCalls, 0);
}

void tst_DeboningMapLayout::largeFiguresPrintWhole_data()
{
    QTest::addColumn<double>("kilograms"); // about the largest figure printed
    QTest::newRow("a million kg") << 1.0e6;
    QTest::newRow("a billion kg") << 1.0e9;
}

// A large plant's figures, looked at as pixels: every digit of the legend's cells, the total lines
// and the detail (weight, a 31-character SISBOV) shows inside its cell, and no text reaches into
// another or across a rule. The painter once cut "1.606.156,300" to "606.156,300".
void tst_DeboningMapLayout::largeFiguresPrintWhole()
{
    QFETCH(double, kilograms);
    MapFixture f;
    const double weight = kilograms * 1.6061563, pieces = std::round(kilograms / 50);
    f.rows.appendRow(
        {QDateTime(QDate(2024, 3, 11), QTime(0, 0)), 13,
         QStringLiteral("13 DESOSSA TRASEIRO - Abate: 08/03/2024"), QStringLiteral("(1) DESOSSA 1"),
         QStringLiteral("(1) DESOSSA 1"), QStringLiteral("Serviço de Inspeção Federal - 1234 - Cidade"), 1234,
         3, 12, 99, QStringLiteral("A"), QStringLiteral("1050000000123456789012345678901"), weight,
         QStringLiteral("08:00:00"), QStringLiteral("UE"), QStringLiteral("UE"), QStringLiteral("DEMO")});
    f.legend.clear();
    f.legend.appendRow({pieces, pieces, pieces, weight, weight / 2, weight / 4, weight * 1.75, pieces * 3,
                        QStringLiteral("E"), QStringLiteral("UE - União Europeia")});
    f.legend.appendRow({pieces, 0, 0, weight, 0, 0, weight, pieces, QStringLiteral("E"),
                        QStringLiteral("MI - Mercado Interno")});
    const auto pages = f.generate();
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoTraseiroTotal")).size(), 1);
    QVERIFY(texts(*pages, QStringLiteral("ppedtPesoTraseiroTotal"))
                .constFirst()
                .startsWith(QStringLiteral("3.212.")));

    const QStringList figures{QStringLiteral("ppedtSisbov"),        QStringLiteral("ppedtPeso"),
                              QStringLiteral("ppedtSomaPesoOP"),    QStringLiteral("ppedtSomaPesoData"),
                              QStringLiteral("ppedtSomaPesoGeral"), QStringLiteral("ppedtQtdeGeral")};
    QStringList legendCells;
    for (const QString &group : {QStringLiteral("Traseiro"), QStringLiteral("Dianteiro"),
                                 QStringLiteral("Agulha"), QStringLiteral("Geral")})
        for (const QString &kind : {QStringLiteral("Peca"), QStringLiteral("Peso")})
            legendCells << QStringLiteral("ppedt") + kind + group
                        << QStringLiteral("ppedt") + kind + group + QStringLiteral("Total");
    r13::test::TextInkProbe probe(*pages, true);
    QStringList faults;
    int judged = 0;
    for (int page = 0; page < pages->pageCount(); ++page) {
        const std::vector<PageItem> &items = pages->page(page).items;
        for (const PageItem &item : items) {
            const QString name = pages->name(item);
            if (item.kind != PageItem::Kind::Text || !(figures.contains(name) || legendCells.contains(name)))
                continue;
            ++judged;
            for (const double pixelsPerMillimetre : {12.0, 4.0}) {
                const QString fault = probe.fault(item, pixelsPerMillimetre);
                if (!fault.isEmpty())
                    faults << fault;
            }
            // The design's own boxes overlap a little (a caption's and its count's by 0.265 mm).
            const QRectF box = item.rect().adjusted(0.05, 0.05, -0.05, -0.05);
            const QRectF textBox = item.rect().adjusted(0.3, 0.05, -0.3, -0.05);
            for (const PageItem &other : items) {
                if (&other == &item)
                    continue;
                const QRectF r = other.rect();
                const bool crossed = other.kind == PageItem::Kind::Text
                                         ? r.intersects(textBox)
                                         : (other.kind != PageItem::Kind::Image && r.top() < box.bottom() &&
                                            r.bottom() > box.top() &&
                                            ((r.left() > box.left() && r.left() < box.right()) ||
                                             (r.right() > box.left() && r.right() < box.right())));
                if (crossed)
                    faults << QStringLiteral("\"%1\" (%2) meets %3").arg(item.text, name, pages->name(other));
            }
        }
    }
    QVERIFY(judged > 20);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: ").arg(faults.size()) +
                                          faults.mid(0, 6).join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_DeboningMapLayout)
#include "tst_deboningmaplayout.moc"
