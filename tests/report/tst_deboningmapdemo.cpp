#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/layout/LegendReconciliation.h"
#include "report/statements/ReportStatements.h"
#include "reporting/TextInk.h"
#include "reporting/output/PdfDevice.h"
#include "support/DemoPlantFixture.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <algorithm>

using namespace r13::report;
using r13::reporting::PageItem;
using r13::reporting::PageSet;

namespace {

QStringList texts(const PageSet &pages, const QString &name)
{
    QStringList out;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (const PageItem &item : pages.itemsNamed(page, name))
            out << item.text;
    }
    return out;
}

// "count|weight" per total line as the report printed them, sorted.
QStringList printedTotals(const PageSet &pages, const QString &scope)
{
    const QStringList counts = texts(pages, QStringLiteral("ppedtQtde") + scope);
    const QStringList weights = texts(pages, QStringLiteral("ppedtSomaPeso") + scope);
    QStringList out;
    for (int i = 0; i < std::min(counts.size(), weights.size()); ++i)
        out << counts.at(i) + QLatin1Char('|') + weights.at(i);
    if (counts.size() != weights.size())
        out << QStringLiteral("%1 counts, %2 weights").arg(counts.size()).arg(weights.size());
    out.sort();
    return out;
}

// The same, from a statement giving COUNT and SUM per row, written with the Brazilian locale
// rather than the report's own number format.
QStringList sqlTotals(const DemoPlantFixture &plant, const QStringList &sql, const RelatorioParametros &p)
{
    r13::db::Query query(*plant.connection, sql);
    query.bindDouble(QStringLiteral("LINHA"), p.idLinhaProducao);
    query.bindInt32(QStringLiteral("FILTRAR"), p.filtrarDataAbate);
    query.bindDate(QStringLiteral("INICIO"), p.dataAbate);
    query.bindDate(QStringLiteral("FIM"), p.dataAbateFinal);
    query.open();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QStringList out;
    for (int r = 0; r < query.rowCount(); ++r)
        out << brazil.toString(query.cell(r, 0).toLongLong()) + QLatin1Char('|') +
                   brazil.toString(query.cell(r, 1).toDouble(), 'f', 3);
    out.sort();
    return out;
}

// Every deboning weighing of a line, counted from the weighing table itself.
QStringList weighingsGroupedBy(const QString &groupBy)
{
    QStringList sql{
        QStringLiteral("SELECT COUNT(*), SUM(PD.PESO) FROM KEPLO_PEC.PESAGEM_DESOSSA PD"),
        QStringLiteral("  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"),
        QStringLiteral("  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP"),
        QStringLiteral("  JOIN KEPLO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA"),
        QStringLiteral(
            "  LEFT JOIN KEPLO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE"),
        QStringLiteral(" WHERE PCP.ID_LINHA_PRODUCAO = :LINHA"),
        QStringLiteral(
            "   AND ((:FILTRAR = 1 AND NVL(R.DATA_ABATE, LE.DATA_ABATE) BETWEEN :INICIO AND :FIM + 0.99999)"
            " OR :FILTRAR = 0)")};
    if (!groupBy.isEmpty())
        sql << QStringLiteral(" GROUP BY ") + groupBy;
    return sql;
}

} // namespace

// The deboning map on a generated plant: what the report adds up must be what SQL adds up on
// the same database, and the legend must print the legend statement's rows.
class tst_DeboningMapDemo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void totalsMatchTheWeighings_data();
    void totalsMatchTheWeighings();
    void legendMatchesItsStatement();
    void familyWithoutKindPrintsButStaysOutOfLegend();
    void emptyLegendHidesTheSubReport();
    void legendGapIsFullyExplained_data();
    void legendGapIsFullyExplained();
    void emissionFlag_data();
    void emissionFlag();
    void rendersToPdf();
    void everyTextShowsWholeAtEveryZoom_data();
    void everyTextShowsWholeAtEveryZoom();

private:
    RelatorioParametros everyQuarterOfTheLine() const;
    std::shared_ptr<PageSet> render(DeboningMapData &data, const RelatorioParametros &p);

    DemoPlantFixture m_plant;
    double m_line = 0;
};

void tst_DeboningMapDemo::initTestCase()
{
    QVERIFY(m_plant.dir.isValid());
    QVERIFY_DB(m_plant.create());
    // The window's default: the first line of the list, the session company's first.
    QList<QVariantList> lines;
    QVERIFY_DB(lines = m_plant.rows(productionLineSql()));
    QVERIFY(!lines.isEmpty());
    m_line = lines.first().value(0).toDouble();
}

RelatorioParametros tst_DeboningMapDemo::everyQuarterOfTheLine() const
{
    RelatorioParametros p;
    p.idLinhaProducao = m_line;
    p.filtrarDataAbate = 0;
    p.cbFiltrarDataAbate = false;
    p.dataAbate = m_plant.summary.firstSlaughter;
    p.dataAbateFinal = m_plant.summary.lastDeboning;
    p.dataDesossaInicial = QDateTime(m_plant.summary.firstSlaughter, QTime(0, 0));
    p.dataDesossaFinal = QDateTime(m_plant.summary.lastDeboning, QTime(23, 59, 59));
    return p;
}

std::shared_ptr<PageSet> tst_DeboningMapDemo::render(DeboningMapData &data, const RelatorioParametros &p)
{
    data.openReport(p);
    DeboningMapReport map{DeboningMapHooks{
        {},
        [&data](const RelatorioParametros &now) { return data.openLegend(now); },
        [this](const RelatorioParametros &now) { return queryLegendGaps(*m_plant.connection, now); }}};
    map.setPipeline(&data.ppBDEPipeline1);
    map.setParameters(p);
    return map.generate();
}

void tst_DeboningMapDemo::totalsMatchTheWeighings_data()
{
    QTest::addColumn<bool>("oneSlaughterDay");
    QTest::newRow("every quarter of the line") << false;
    QTest::newRow("one slaughter day") << true;
}

void tst_DeboningMapDemo::totalsMatchTheWeighings()
{
    QFETCH(bool, oneSlaughterDay);
    RelatorioParametros p = everyQuarterOfTheLine();
    if (oneSlaughterDay) {
        p.filtrarDataAbate = 1;
        p.dataAbate = p.dataAbateFinal = m_plant.summary.firstSlaughter.addDays(1);
    }
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));
    QVERIFY(data.cds_Relatorio.rowCount() > 50);

    QStringList orders, dates, overall;
    QVERIFY_DB(
        orders = sqlTotals(
            m_plant,
            weighingsGroupedBy(QStringLiteral(
                "OP.DATA, PCP.ID_TABELA_PCP, TO_CHAR(NVL(R.DATA_ABATE, LE.DATA_ABATE), 'DD/MM/YYYY')")),
            p));
    QVERIFY_DB(dates = sqlTotals(m_plant, weighingsGroupedBy(QStringLiteral("OP.DATA")), p));
    QVERIFY_DB(overall = sqlTotals(m_plant, weighingsGroupedBy(QString()), p));
    QVERIFY(orders.size() > dates.size());
    QCOMPARE(printedTotals(*pages, QStringLiteral("OP")), orders);
    QCOMPARE(printedTotals(*pages, QStringLiteral("Data")), dates);
    QCOMPARE(printedTotals(*pages, QStringLiteral("Geral")), overall);
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPeso")).size(), data.cds_Relatorio.rowCount());
}

void tst_DeboningMapDemo::legendMatchesItsStatement()
{
    const RelatorioParametros p = everyQuarterOfTheLine();
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));

    r13::db::Query legend(*m_plant.connection, legendSql());
    DeboningMapData::bindLegend(legend, p);
    QVERIFY_DB(legend.open());
    QVERIFY(legend.rowCount() > 0);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QStringList destinations, pieces, weights;
    double sums[8] = {};
    const char *const columns[8] = {"QUANTIDADE_TRASEIRO",      "PESO_TRASEIRO",     "QUANTIDADE_DIANTEIRO",
                                    "PESO_DIANTEIRO",           "QUANTIDADE_PA",     "PESO_PA",
                                    "QUANTIDADE_CLASSIFICACAO", "PESO_CLASSIFICACAO"};
    for (legend.first(); legend.currentRow() >= 0 && !legend.eof(); legend.next()) {
        destinations << legend.fieldByName(QStringLiteral("DESCRICAO_DESTINO")).asString();
        pieces << brazil.toString(
            legend.fieldByName(QStringLiteral("QUANTIDADE_CLASSIFICACAO")).asLargeInt());
        weights << brazil.toString(legend.fieldByName(QStringLiteral("PESO_CLASSIFICACAO")).asDouble(), 'f',
                                   3);
        for (int c = 0; c < 8; ++c)
            sums[c] += legend.fieldByName(QString::fromLatin1(columns[c])).asDouble();
        if (legend.currentRow() == legend.rowCount() - 1)
            break;
    }
    QCOMPARE(texts(*pages, QStringLiteral("ppedtDestino")), destinations);
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaGeral")), pieces);
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPesoGeral")), weights);

    const char *const totals[8] = {"ppedtPecaTraseiroTotal",  "ppedtPesoTraseiroTotal",
                                   "ppedtPecaDianteiroTotal", "ppedtPesoDianteiroTotal",
                                   "ppedtPecaAgulhaTotal",    "ppedtPesoAgulhaTotal",
                                   "ppedtPecaGeralTotal",     "ppedtPesoGeralTotal"};
    for (int c = 0; c < 8; ++c) {
        const bool weight = c % 2 == 1;
        const QString expected = sums[c] == 0.0 && c < 6 ? QString()
                                 : weight                ? brazil.toString(sums[c], 'f', 3)
                                                         : brazil.toString(qint64(sums[c]));
        QCOMPARE(texts(*pages, QString::fromLatin1(totals[c])).join(QString()), expected);
    }
}

void tst_DeboningMapDemo::familyWithoutKindPrintsButStaysOutOfLegend()
{
    QList<QVariantList> orders;
    QVERIFY_DB(orders = m_plant.rows(
                   {QStringLiteral("SELECT PCP.ID_LINHA_PRODUCAO, PCP.ID_TABELA_PCP, COUNT(*)"),
                    QStringLiteral("  FROM KEPLO_PEC.PESAGEM_DESOSSA PD"),
                    QStringLiteral(
                        "  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"),
                    QStringLiteral("  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP"),
                    QStringLiteral("  JOIN KEPLO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA"),
                    QStringLiteral(" WHERE F.REFERENCIA_RASTREABILIDADE IS NULL"),
                    QStringLiteral(" GROUP BY PCP.ID_LINHA_PRODUCAO, PCP.ID_TABELA_PCP")}));
    QVERIFY(!orders.isEmpty());
    const qint64 order = orders.first().value(1).toLongLong();
    r13::db::Query chosen(
        *m_plant.connection,
        {QStringLiteral("INSERT INTO KEPLO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)")});
    chosen.bindDouble(QStringLiteral("NUMERO"), double(order));
    QVERIFY_DB(chosen.execute());

    RelatorioParametros p = everyQuarterOfTheLine();
    p.idLinhaProducao = orders.first().value(0).toDouble();
    p.filtrarOP = 1;
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));
    r13::db::Query clear(*m_plant.connection,
                         {QStringLiteral("DELETE FROM KEPLO.CLAUSULA_IN WHERE CHAVE = 1")});
    QVERIFY_DB(clear.execute());

    QCOMPARE(texts(*pages, QStringLiteral("ppedtPeso")).size(), orders.first().value(2).toInt());
    for (const QString &header : texts(*pages, QStringLiteral("ppedtOPDescricao")))
        QVERIFY2(header.startsWith(QString::number(order) + QLatin1Char(' ')), qPrintable(header));
    // Its carcasses have no kind and stay out of the legend; only pieces received under the
    // order (whose kind comes from the product) are counted there.
    const int reference =
        data.cds_Relatorio.fieldByName(QStringLiteral("REFERENCIA_RASTREABILIDADE")).index();
    int withoutKind = 0;
    for (int r = 0; r < data.cds_Relatorio.rowCount(); ++r)
        withoutKind += data.cds_Relatorio.cell(r, reference).isNull() ? 1 : 0;
    QVERIFY(withoutKind > 0);
    const QString counted = QString::number(data.cds_Relatorio.rowCount() - withoutKind);
    QCOMPARE(texts(*pages, QStringLiteral("ppedtPecaGeralTotal")).join(QString()),
             counted == QLatin1String("0") ? QString() : counted);
}

void tst_DeboningMapDemo::emptyLegendHidesTheSubReport()
{
    RelatorioParametros p = everyQuarterOfTheLine();
    p.filtrarDataAbate = 1;
    p.dataAbate = p.dataAbateFinal = m_plant.summary.firstSlaughter.addDays(-30);
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));
    QCOMPARE(pages->pageCount(), 1);
    QCOMPARE(data.cds_Relatorio.rowCount(), 0);
    QVERIFY(texts(*pages, QStringLiteral("pplblLegenda")).isEmpty());
    QCOMPARE(texts(*pages, QStringLiteral("ppedtQtdeGeral")), QStringList{QStringLiteral("0")});
    QCOMPARE(texts(*pages, QStringLiteral("ppedtSomaPesoGeral")), QStringList{QStringLiteral("0,000")});
}

void tst_DeboningMapDemo::legendGapIsFullyExplained_data()
{
    QTest::addColumn<bool>("oneSlaughterDay");
    QTest::addColumn<bool>("sequestration");
    QTest::newRow("every quarter of the line") << false << true;
    QTest::newRow("one slaughter day") << true << true;
    QTest::newRow("without sequestration chambers") << false << false;
}

// The demo plant has piece-weighed lots and a family without a quarter kind: the legend counts
// fewer pieces than the report, and the line under it must account for every one of them.
void tst_DeboningMapDemo::legendGapIsFullyExplained()
{
    QFETCH(bool, oneSlaughterDay);
    QFETCH(bool, sequestration);
    RelatorioParametros p = everyQuarterOfTheLine();
    p.cbCamarasSequestro = sequestration;
    if (oneSlaughterDay) {
        p.filtrarDataAbate = 1;
        p.dataAbate = p.dataAbateFinal = m_plant.summary.firstSlaughter.addDays(1);
    }
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));
    const PiecesAndWeight report = reportTotals(data.ppBDEPipeline1);
    const PiecesAndWeight legend = legendTotals(data.ppBDEPipeline2);
    QVERIFY(report.pecas > legend.pecas);
    QList<LegendGap> gaps;
    QVERIFY_DB(gaps = queryLegendGaps(*m_plant.connection, p));
    qint64 explained = 0;
    double weight = 0;
    for (const LegendGap &gap : gaps) {
        explained += gap.pecas;
        weight += gap.peso;
    }
    QCOMPARE(explained, report.pecas - legend.pecas);
    QCOMPARE(qRound64(weight * 1000), qRound64((report.peso - legend.peso) * 1000));
    const QStringList line = texts(*pages, QStringLiteral("pplblLegendaDiferenca"));
    QCOMPARE(line.size(), 1);
    QVERIFY2(line.first().startsWith(QStringLiteral("%1 peças (").arg(report.pecas - legend.pecas)),
             qPrintable(line.first()));
    QVERIFY2(!line.first().contains(QStringLiteral("outro motivo")), qPrintable(line.first()));
}

void tst_DeboningMapDemo::emissionFlag_data()
{
    QTest::addColumn<QString>("company"); // a statement giving the company to ask for
    QTest::addColumn<bool>("expected");
    QTest::newRow("flag set")
        << "SELECT CODIGO_EMPRESA FROM KEPLO_PEC.PARAMETROS WHERE DATA_EMISSAO_RELATORIO = 1" << true;
    QTest::newRow("flag clear")
        << "SELECT CODIGO_EMPRESA FROM KEPLO_PEC.PARAMETROS WHERE NVL(DATA_EMISSAO_RELATORIO, 0) <> 1"
        << false;
    QTest::newRow("no parameters row") << "SELECT E.CODIGO_EMPRESA FROM KEPLO_FIS.EMPRESA E WHERE NOT EXISTS"
                                          " (SELECT 1 FROM KEPLO_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = "
                                          "E.CODIGO_EMPRESA)"
                                       << false;
    QTest::newRow("unknown company") << "SELECT 999 FROM DUAL" << false;
}

void tst_DeboningMapDemo::emissionFlag()
{
    QFETCH(QString, company);
    QFETCH(bool, expected);
    QList<QVariantList> found;
    QVERIFY_DB(found = m_plant.rows({company}));
    if (found.isEmpty())
        QSKIP("the demo plant has no such company");
    bool flag = !expected;
    QVERIFY_DB(
        flag = DeboningMapData::readPrintsIssueDate(*m_plant.connection, found.first().value(0).toDouble()));
    QCOMPARE(flag, expected);
}

// The whole plant's report as a PDF file, as the print preview would file it. Set
// R13_DEBONING_MAP_PDF to a path to keep a copy for looking at.
void tst_DeboningMapDemo::rendersToPdf()
{
    RelatorioParametros p = everyQuarterOfTheLine();
    p.ImprimiDataEmissao = true;
    p.lblFamilia = QStringLiteral("<Todas>");
    DeboningMapData data(*m_plant.connection);
    QVERIFY_DB(data.openReport(p));
    r13::db::Connection &connection = *m_plant.connection;
    DeboningMapReport map{DeboningMapHooks{
        [&connection]() -> std::optional<QImage> {
            r13::db::Query logo(
                connection,
                {QStringLiteral("SELECT LOGOTIPO FROM KEPLO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")});
            logo.open();
            const QImage picture = QImage::fromData(logo.fieldByName(QStringLiteral("LOGOTIPO")).asBytes());
            return picture.isNull() ? std::nullopt : std::optional<QImage>(picture);
        },
        [&data](const RelatorioParametros &now) { return data.openLegend(now); },
        [&connection](const RelatorioParametros &now) { return queryLegendGaps(connection, now); }}};
    map.setPipeline(&data.ppBDEPipeline1);
    map.setParameters(p);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = map.generate());
    QVERIFY(pages->pageCount() > 2);
    QCOMPARE(pages->itemsNamed(0, QStringLiteral("ppImage1")).size(), size_t(1));

    const QString path = m_plant.dir.filePath(QStringLiteral("mapa.pdf"));
    r13::reporting::PdfDevice::write(*pages, path);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString keep = qEnvironmentVariable("R13_DEBONING_MAP_PDF");
    if (!keep.isEmpty())
        r13::reporting::PdfDevice::write(*pages, keep);
}

void tst_DeboningMapDemo::everyTextShowsWholeAtEveryZoom_data()
{
    QTest::addColumn<double>("pixelsPerMillimetre");
    for (const auto &[name, scale] : r13::test::previewZooms())
        QTest::newRow(qPrintable(name)) << scale;
}

// The preview once cut texts its screen fonts set wider than the paper ("erviço de Inspeção",
// "EXPORTAÇÃ", "Mapeamento" without its M): every text of the first and the last page, with the
// header, an order bar, the columns, totals and the legend, must show whole and in place.
void tst_DeboningMapDemo::everyTextShowsWholeAtEveryZoom()
{
    QFETCH(double, pixelsPerMillimetre);
    RelatorioParametros p = everyQuarterOfTheLine();
    p.ImprimiDataEmissao = true;
    DeboningMapData data(*m_plant.connection);
    std::shared_ptr<PageSet> pages;
    QVERIFY_DB(pages = render(data, p));
    QVERIFY(pages->pageCount() > 1);
    r13::test::TextInkProbe probe(*pages);
    QSet<QString> seen;
    QStringList faults;
    for (const int page : {0, pages->pageCount() - 1}) {
        for (const PageItem &item : pages->page(page).items) {
            const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                    .arg(item.text)
                                    .arg(item.style)
                                    .arg(item.width)
                                    .arg(item.height)
                                    .arg(item.x);
            if (item.kind != PageItem::Kind::Text || seen.contains(key))
                continue;
            seen.insert(key);
            const QString fault = probe.fault(item, pixelsPerMillimetre);
            if (!fault.isEmpty())
                faults << fault;
        }
    }
    QVERIFY(seen.size() > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts: ").arg(faults.size()) +
                                          faults.mid(0, 8).join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_DeboningMapDemo)
#include "tst_deboningmapdemo.moc"
