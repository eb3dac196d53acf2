#include "db/DbError.h"
#include "framework/NumEdit.h"
#include "framework/PrintSetupDialog.h"
#include "framework/U_Preview7.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/layout/PageSet.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "session/DatabaseRoutines.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/PdfText.h"
#include "support/ReportWindowShown.h"
#include "support/WindowFixture.h"
#include "ui/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;
using test::MessageCatcher;
using ui::MessageKind;

namespace {

QStringList texts(const reporting::PageSet &pages, const QString &name)
{
    QStringList out;
    for (int page = 0; page < pages.pageCount(); ++page)
        for (const reporting::PageItem &item : pages.itemsNamed(page, name))
            out << item.text;
    return out;
}

QList<qint64> clausulaIn(const WindowFixture &plant)
{
    QList<qint64> out;
    for (const QVariant &value : plant.column(
             {QStringLiteral("SELECT NUMERO FROM KEPLO.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO")}))
        out << value.toLongLong();
    return out;
}

// Answers the next preview window by closing it; tells whether one was shown. A request runs
// inside the click, so when none is expected the watch gives up after a few event-loop turns
// (wait a little afterwards) and cannot catch a later test's preview.
test::ModalWatch closePreview(bool expected = true)
{
    return test::whenModalShown<framework::TCF_Preview7>(
        [](framework::TCF_Preview7 *preview) { preview->close(); }, expected ? test::UntilShown : 20);
}

} // namespace

class tst_ReportWindow : public QObject, test::DrivesReportWindow {
    Q_OBJECT

    // The report rows of the last request: column `field` of every row.
    QVariantList reportColumn(const QString &field) const
    {
        const db::ClientDataSet &rows = window->reportData()->cds_Relatorio;
        const int column = rows.fieldByName(field).index();
        QVariantList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.cell(r, column);
        return out;
    }

    void request()
    {
        QTemporaryDir out;
        window->printToPdf(out.filePath(QStringLiteral("r.pdf")));
    }

private Q_SLOTS:
    void init()
    {
        plant = std::make_unique<WindowFixture>();
        VERIFY_NO_THROW(plant->create());
    }

    void cleanup()
    {
        window.reset();
        plant.reset();
    }

    void freshWindowHasTheDefaults()
    {
        const MessageCatcher messages;
        const QDateTime before = session::DataHoraServidor();
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
        QCOMPARE(w.size(), QSize(505, 399));

        QCOMPARE(w.cxDateEditDataAbate()->date(), before.date());
        QCOMPARE(w.cxDateEditDataAbateFinal()->date(), before.date());
        QVERIFY(qAbs(w.cxDateEditDataDesossaInicial()->dateTime().secsTo(before)) < 60);
        QVERIFY(qAbs(w.cxDateEditDataDesossaFinal()->dateTime().secsTo(before)) < 60);
        // Lines of the current company first, then by description; the inactive line never shows.
        QCOMPARE(w.DBLookupComboBoxLinha()->count(), 3);
        QCOMPARE(w.DBLookupComboBoxLinha()->currentText(), QStringLiteral("DESOSSA MISTA EXPORTAÇÃO"));
        QCOMPARE(w.reportParameters().idLinhaProducao, 2.0);
        QCOMPARE(w.edtFamilia()->text(), QStringLiteral("0"));
        QCOMPARE(w.edtHabilitacao()->Value(), 0.0);
        for (const QLabel *label : {w.lblFamilia(), w.lblHabilitacao(), w.txtOrdemProducao()})
            QCOMPARE(label->text(), QStringLiteral("<Todas>"));
        QVERIFY(w.edtOrdemProducao()->toPlainText().isEmpty());
        QVERIFY(w.cbFiltrarDataAbate()->isChecked());
        QVERIFY(!w.cbFiltrarDataDesossa()->isChecked());
        for (const QCheckBox *box :
             {w.cbCamarasSequestro(), w.ckbExibePeso(), w.ckbExibeHorario(), w.CkB_ExibirLegenda()})
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(w.filtrarDataAbate(), qint16(1));
        QCOMPARE(w.filtrarDataDesossa(), qint16(0));
        QVERIFY(w.cxDateEditDataAbate()->isEnabled() && w.cxDateEditDataAbateFinal()->isEnabled());
        QVERIFY(!w.cxDateEditDataDesossaInicial()->isEnabled() &&
                !w.cxDateEditDataDesossaFinal()->isEnabled());
        QCOMPARE(w.cxDateEditDataAbate()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(w.cxDateEditDataDesossaInicial()->palette().color(QPalette::Base),
                 w.palette().color(QPalette::Button));

        // Design positions and the captions' right edges.
        QCOMPARE(w.DBLookupComboBoxLinha()->geometry().topLeft(), QPoint(115, 83));
        QCOMPARE(w.edtOrdemProducao()->geometry(), QRect(115, 210, 81, 72));
        QCOMPARE(w.CkB_ExibirLegenda()->geometry().topLeft(), QPoint(115, 340));
        for (const QString &caption : {QStringLiteral("Linha Produção"), QStringLiteral("Familia"),
                                       QStringLiteral("Data do Abate"), QStringLiteral("Entrada Desossa"),
                                       QStringLiteral("Habilitação"), QStringLiteral("Ordem Produção")}) {
            const auto labels = w.findChildren<QLabel *>();
            const auto found =
                std::find_if(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == caption; });
            QVERIFY2(found != labels.end(), qPrintable(caption));
            QCOMPARE((*found)->geometry().right() + 1, 111);
            QVERIFY((*found)->alignment() & Qt::AlignRight);
        }
        // Tab order: the final slaughter date comes before the first, as designed.
        QCOMPARE(w.edtFamilia()->nextInFocusChain(), static_cast<QWidget *>(w.cxDateEditDataAbateFinal()));
    }

    void uncheckingADatePairGreysItAndKeepsItsValues()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const QDate day = w.cxDateEditDataAbate()->date();
        QTest::mouseClick(w.cbFiltrarDataAbate(), Qt::LeftButton, {}, QPoint(7, 8));
        QVERIFY(!w.cbFiltrarDataAbate()->isChecked());
        QCOMPARE(w.filtrarDataAbate(), qint16(0));
        QVERIFY(!w.cxDateEditDataAbate()->isEnabled());
        QCOMPARE(w.cxDateEditDataAbate()->date(), day);
        QTest::mouseClick(w.cbFiltrarDataDesossa(), Qt::LeftButton, {}, QPoint(7, 8));
        QCOMPARE(w.filtrarDataDesossa(), qint16(1));
        QVERIFY(w.cxDateEditDataDesossaFinal()->isEnabled());
    }

    // Typed codes are validated when the field is left, also by a click on Visualiza.
    void typedCodeIsValidatedBeforeTheRequest_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("label");
        QTest::newRow("unknown family stops")
            << "edtFamilia"
            << "999" << int(MessageKind::Warning) << "Família de Rendimento não encontrada no Sistema!"
            << false << "<Todas>";
        QTest::newRow("known family runs") << "edtFamilia"
                                           << "30" << -1 << QString() << true << "DIANTEIRO BOVINO";
        QTest::newRow("unknown qualification continues")
            << "edtHabilitacao"
            << "999" << int(MessageKind::Error) << "Habilitação não encontrada!" << true << "<Todas>";
    }

    void typedCodeIsValidatedBeforeTheRequest()
    {
        QFETCH(QString, field);
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, runs);
        QFETCH(QString, label);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        auto *edit = w.findChild<framework::TNumEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, code);

        const MessageCatcher messages;
        const test::ModalWatch preview = closePreview(runs);
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY2(preview.fired() == runs, qPrintable(messages.texts().join(QLatin1Char('\n'))));
        if (kind < 0) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(int(messages.last().kind), kind);
            QCOMPARE(messages.last().text, message);
            QCOMPARE(edit->text(), QStringLiteral("0"));
        }
        const QLabel *shown = field == QLatin1String("edtFamilia") ? w.lblFamilia() : w.lblHabilitacao();
        QCOMPARE(shown->text(), label);
        QCOMPARE(w.reportData() != nullptr, runs);
        if (runs) {
            QCOMPARE(w.reportParameters().idDestinoAbate, 0.0);
            QCOMPARE(w.referencia_rastreabilidade(), code == QLatin1String("30") ? 3 : 0);
            QVERIFY(w.reportData()->cds_Relatorio.rowCount() > 0);
        }
        // The preview belonged to this request only.
        QVERIFY(!framework::CF_Preview7);
        QVERIFY(w.findChildren<framework::TCF_Preview7 *>().isEmpty());
        QVERIFY(!w.BotaoClicado());
    }

    void reversedDeboningPeriod_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::newRow("filter on: refused") << true;
        QTest::newRow("filter off: ignored") << false;
    }

    void reversedDeboningPeriod()
    {
        QFETCH(bool, filter);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.cbFiltrarDataDesossa()->setChecked(filter);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        const QDateTime end(WindowFixture::lastDay(), QTime(6, 0));
        w.cxDateEditDataDesossaInicial()->setDateTime(end.addSecs(1));
        w.cxDateEditDataDesossaFinal()->setDateTime(end);

        const MessageCatcher messages;
        const test::ModalWatch preview = closePreview(!filter);
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QTest::qWait(20);
        QCOMPARE(preview.fired(), !filter);
        if (filter) {
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("Data Final maior do que a data Inicial !")});
            QVERIFY(!w.reportData()); // nothing was queried
            QCOMPARE(QApplication::focusWidget(), w.cxDateEditDataDesossaInicial());
        } else {
            QCOMPARE(messages.count(), 0);
            QVERIFY(w.reportData());
        }
    }

    void ordersOfTheMemo_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<qint16>("filtrarOP");
        QTest::addColumn<QString>("lista");
        QTest::newRow("two orders and a blank line")
            << "12\n\n15" << QList<qint64>{12, 15} << qint16(1) << "12, 15";
        QTest::newRow("lines kept as typed") << " 7 \n   \n9" << QList<qint64>{7, 9} << qint16(1) << " 7 , 9";
        QTest::newRow("empty memo") << "" << QList<qint64>{} << qint16(0) << "<Todas>";
        QTest::newRow("blank lines only") << "\n  \n" << QList<qint64>{} << qint16(0) << "<Todas>";
    }

    void ordersOfTheMemo()
    {
        QFETCH(QString, memo);
        QFETCH(QList<qint64>, stored);
        QFETCH(qint16, filtrarOP);
        QFETCH(QString, lista);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        session::InsereClausulaIn(1, db::TaggedValue::int32(99)); // a previous request's order
        w.edtOrdemProducao()->setPlainText(memo);
        VERIFY_NO_THROW(w.MontarFiltroOP());
        QCOMPARE(clausulaIn(*plant), stored);
        QCOMPARE(w.filtrarOP(), filtrarOP);
        QCOMPARE(w.listaOPFiltro(), lista);
    }

    void orderLineThatIsNotANumberStopsTheRequest()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        session::InsereClausulaIn(1, db::TaggedValue::int32(99));
        w.edtOrdemProducao()->setPlainText(QStringLiteral("12\n1x5"));
        const MessageCatcher messages;
        const test::ModalWatch preview = closePreview(false);
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MessageKind::Error);
        QVERIFY2(messages.last().text.contains(QStringLiteral("\"1x5\"")), qPrintable(messages.last().text));
        QVERIFY(!w.reportData());
        QCOMPARE(clausulaIn(*plant), QList<qint64>{99}); // nothing half-written
        QTest::qWait(20);
        QVERIFY(!preview.fired());
    }

    void chosenOrdersFilterTheReportAndFillTheHeader()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        const QVariantList orders = plant->column(
            {QStringLiteral("SELECT DISTINCT OP.ID_TABELA_PCP FROM KEPLO_PEC.PESAGEM_DESOSSA PD"
                            " JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
                            " JOIN KEPLO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP"
                            " WHERE T.ID_LINHA_PRODUCAO = 2 ORDER BY 1")});
        QVERIFY(orders.size() >= 2);
        const QString first = orders.at(0).toString();
        w.edtOrdemProducao()->setPlainText(first + QStringLiteral("\n\n999999"));
        VERIFY_NO_THROW(request());
        QCOMPARE(w.filtrarOP(), qint16(1));
        const QVariantList op = reportColumn(QStringLiteral("OP"));
        QVERIFY(!op.isEmpty());
        for (const QVariant &value : op)
            QCOMPARE(value.toString(), first);
        const std::shared_ptr<reporting::PageSet> pages = w.report().generate();
        QCOMPARE(texts(*pages, QStringLiteral("ppLblOrdemProducao")).value(0),
                 first + QStringLiteral(", 999999"));
    }

    void orderLookupSearchesTheDeboningPeriod_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::newRow("deboning filter on: its dates") << true;
        QTest::newRow("deboning filter off: five years to today") << false;
    }

    void orderLookupSearchesTheDeboningPeriod()
    {
        QFETCH(bool, filter);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.cbFiltrarDataDesossa()->setChecked(filter);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        w.cxDateEditDataDesossaInicial()->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(22, 0)));
        w.cxDateEditDataDesossaFinal()->setDateTime(QDateTime(QDate(2024, 3, 10), QTime(1, 0)));
        const QDate today = session::DataHoraServidor().date();
        const QString from = filter ? QStringLiteral("09/03/2024")
                                    : today.addMonths(-60).toString(QStringLiteral("dd/MM/yyyy"));
        const QString to =
            filter ? QStringLiteral("10/03/2024") : today.toString(QStringLiteral("dd/MM/yyyy"));

        w.edtOrdemProducao()->setPlainText(QStringLiteral("5"));
        QString statement;
        int listed = 0;
        // Marks every order and confirms, twice: the chosen orders are appended each time.
        for (int round = 0; round < 2; ++round) {
            const test::ModalWatch lookup = test::whenModalShown<search::TF_PesquisaMultiplaSelecao7>(
                [&](search::TF_PesquisaMultiplaSelecao7 *dialog) {
                    statement = dialog->statementLines().join(QLatin1Char('\n'));
                    listed = dialog->rows().rowCount();
                    dialog->b_SelecionarTodosClick();
                    dialog->B_OKClick();
                });
            QTest::keyClick(w.edtOrdemProducao(), Qt::Key_F3);
            QVERIFY(lookup.fired());
        }
        QVERIFY2(statement.contains(
                     QStringLiteral("to_date('%1', 'DD/MM/YYYY') and to_date('%2','DD/MM/YYYY') + 0.99999")
                         .arg(from, to)),
                 qPrintable(statement));
        QVERIFY(listed > 0);
        const QStringList lines = w.edtOrdemProducao()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1 + 2 * listed);
        QCOMPARE(lines.first(), QStringLiteral("5"));
        QCOMPARE(lines.mid(1, listed), lines.mid(1 + listed));
        QCOMPARE(w.txtOrdemProducao()->text(), QString());
        QCOMPARE(w.focusWidget(), w.edtOrdemProducao());
    }

    void familyLookupFillsTheCodeAndItsDescription()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.edtFamilia()->setFocus();
        const test::ModalWatch lookup = test::whenModalShown<search::TF_PesquisaGlobal7Report>(
            [](search::TF_PesquisaGlobal7Report *dialog) {
                for (int r = 0; r < dialog->rows().rowCount(); ++r)
                    if (dialog->rows().cell(r, 0).toInt() == 10)
                        dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, 1));
                dialog->B_OKClick();
            });
        QTest::keyClick(w.edtFamilia(), Qt::Key_F3);
        QVERIFY(lookup.fired());
        QCOMPARE(w.edtFamilia()->Value(), 10.0);
        QCOMPARE(w.lblFamilia()->text(), QStringLiteral("TRASEIRO BOVINO"));
    }

    // A modeless report window lives in the host's own event loop, whose application quits when
    // its last window closes. Confirming a lookup (a window without a parent) once ended the
    // host: no window of the library may end that loop, closing the preview neither.
    void lookupAndPreviewLeaveAModelessHostRunning()
    {
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        ui::Application library; // its owner window parents the report window, as for the host
        const QPointer<TF_RMapeamentoDesossaV6> w = new TF_RMapeamentoDesossaV6(library.ownerWindow());
        library.track(w);
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        bool lookupFired = false;
        bool previewFired = false;
        bool stillVisible = false;
        QObject context; // the timers below go with the test
        QTimer::singleShot(0, &context, [&] {
            w->show();
            QApplication::setActiveWindow(w);
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the report window did not become active");
            w->edtFamilia()->setFocus();
            const test::ModalWatch lookup = test::whenModalShown<search::TF_PesquisaGlobal7Report>(
                [](search::TF_PesquisaGlobal7Report *dialog) { dialog->B_OKClick(); });
            QTest::keyClick(w->edtFamilia(), Qt::Key_F3);
            lookupFired = lookup.fired();
            const test::ModalWatch preview = closePreview();
            w->B_Visualiza()->click();
            previewFired = preview.fired();
            // A quit would be on its way by now.
            QTimer::singleShot(300, &context, [&] {
                stillVisible = w && w->isVisible();
                QCoreApplication::exit(42);
            });
        });
        QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(43); }); // never hang
        QCOMPARE(QCoreApplication::exec(), 42);
        QVERIFY(lookupFired);
        QVERIFY(previewFired);
        QVERIFY(stillVisible);
        QCOMPARE(lastClosed.count(), 0);
    }

    // The host's request parents the window to the library's invisible owner window; Qt would
    // centre it over that one, in the screen's top-left corner.
    void windowOpensCentredOnTheScreen()
    {
        ui::Application library;
        const QPointer<TF_RMapeamentoDesossaV6> w = new TF_RMapeamentoDesossaV6(library.ownerWindow());
        library.track(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect screen = w->screen()->availableGeometry();
        const QPoint offCentre = w->frameGeometry().center() - screen.center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
    }

    void familyWithoutTraceabilityReferenceIsAClearError()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.edtFamilia()->setValue(50); // "RECORTES E APARAS" has no kind of quarter
        w.edtFamiliaExit(w.edtFamilia());
        const MessageCatcher messages;
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains(QStringLiteral("família 50")),
                 qPrintable(messages.last().text));
        QVERIFY(!w.reportData());
    }

    // Every branch of the report statement contributes rows: quartered carcasses, carcasses
    // weighed whole, piece-weighed lots and product receptions.
    void everyBranchContributes()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        const QVariantList receptionLots =
            plant->column({QStringLiteral("SELECT ID_LOTE_ENTRADA FROM KEPLO_PCP.LOTE_ENTRADA WHERE "
                                          "ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL")});
        // Weighings of carcasses of a line, quartered or not.
        const auto weighings = [&](double line, bool quartered) {
            return plant
                ->column(
                    {QStringLiteral(
                         "SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA PD"
                         " JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
                         " JOIN KEPLO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP"
                         " WHERE T.ID_LINHA_PRODUCAO = %1 AND PD.ID_REGISTRO_ABATE IS NOT NULL AND %2"
                         " EXISTS (SELECT 1 FROM KEPLO_PCP.QUARTEIO Q WHERE Q.ID_REGISTRO_ABATE ="
                         " PD.ID_REGISTRO_ABATE AND Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)")
                         .arg(line)
                         .arg(quartered ? QString() : QStringLiteral("NOT"))})
                .value(0)
                .toInt();
        };
        int quartered = 0, whole = 0, pieceLots = 0, receptions = 0;
        for (const double line : {1.0, 2.0, 5.0}) {
            QVERIFY(w.selectLineById(line));
            VERIFY_NO_THROW(request());
            int carcasses = 0;
            for (const QVariant &lot : reportColumn(QStringLiteral("ID_LOTE_ENTRADA"))) {
                if (lot.isNull())
                    ++carcasses;
                else if (receptionLots.contains(lot))
                    ++receptions;
                else
                    ++pieceLots;
            }
            const int lineQuartered = weighings(line, true);
            const int lineWhole = weighings(line, false);
            QCOMPARE(carcasses, lineQuartered + lineWhole);
            quartered += lineQuartered;
            whole += lineWhole;
        }
        QVERIFY(quartered > 0);
        QVERIFY(whole > 0);
        QVERIFY(pieceLots > 0);
        QVERIFY(receptions > 0);
    }

    void sequestrationOptionDropsOnlySequestrationChambers()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        QVERIFY(w.selectLineById(1));
        VERIFY_NO_THROW(request());
        const QVariantList withSequestration = reportColumn(QStringLiteral("CAMARA"));
        w.cbCamarasSequestro()->setChecked(false);
        VERIFY_NO_THROW(request());
        const QVariantList without = reportColumn(QStringLiteral("CAMARA"));
        const QVariantList sequestration = plant->column(
            {QStringLiteral("SELECT NUMERO_CAMARA FROM KEPLO_MAT.CAMARA WHERE TIPO_CAMARA = 'S'")});
        QVERIFY(!sequestration.isEmpty());
        int dropped = 0;
        for (const QVariant &chamber : withSequestration)
            dropped += sequestration.contains(chamber) ? 1 : 0;
        QVERIFY(dropped > 0);
        QCOMPARE(without.size(), withSequestration.size() - dropped);
        for (const QVariant &chamber : without)
            QVERIFY(!sequestration.contains(chamber));
        QVERIFY(without.contains(QVariant())); // rows without a chamber stay
    }

    void companyWithoutParametersPrintsNoEmissionDate_data()
    {
        QTest::addColumn<double>("line");
        QTest::addColumn<bool>("emission");
        QTest::newRow("company 1: flag set") << 2.0 << true;
        QTest::newRow("company 2: no parameters row") << 5.0 << false;
    }

    void companyWithoutParametersPrintsNoEmissionDate()
    {
        QFETCH(double, line);
        QFETCH(bool, emission);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        QVERIFY(w.selectLineById(line));
        VERIFY_NO_THROW(request());
        QCOMPARE(w.ImprimiDataEmissao(), emission);
        const std::shared_ptr<reporting::PageSet> pages = w.report().generate();
        QCOMPARE(texts(*pages, QStringLiteral("ppLabel3")).isEmpty(), !emission);
        if (emission)
            return;
        // Without a parameters row both sides go to the destination routine as 'AB'.
        const QVariantList expected = plant->column({QStringLiteral(
            "SELECT DISTINCT SUBSTR(KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(PD.ID_REGISTRO_ABATE, 'AB',"
            " NULL), 1, 100) FROM KEPLO_PEC.PESAGEM_DESOSSA PD"
            " JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
            " JOIN KEPLO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP"
            " WHERE T.ID_LINHA_PRODUCAO = 5 AND PD.ID_REGISTRO_ABATE IS NOT NULL ORDER BY 1")});
        QVariantList statuses;
        const QVariantList lots = reportColumn(QStringLiteral("ID_LOTE_ENTRADA"));
        const QVariantList status = reportColumn(QStringLiteral("STATUS"));
        for (int i = 0; i < status.size(); ++i)
            if (lots.at(i).isNull() && !statuses.contains(status.at(i)))
                statuses << status.at(i);
        std::sort(statuses.begin(), statuses.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
        QCOMPARE(statuses, expected);
    }

    // Also without a printer installed, Imprime writes the report to a file.
    void imprimeToAFile()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const MessageCatcher messages;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("mapa.pdf"));
        const test::ModalWatch watch =
            test::whenModalShown<framework::PrintSetupDialog>([&](framework::PrintSetupDialog *dialog) {
                QCOMPARE(dialog->toPage()->maximum(), 999999); // the pages are not laid out yet
                dialog->pdfChoice()->setChecked(true);
                dialog->fileName()->setText(path);
                dialog->fromPage()->setValue(1);
                dialog->toPage()->setValue(1);
                dialog->accept();
            });
        QTest::mouseClick(w.B_Imprime(), Qt::LeftButton);
        QVERIFY(watch.fired());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path))});
        QVERIFY(QFileInfo(path).size() > 0);
        R13_SKIP_WITHOUT_PDFTOTEXT();
        const QStringList pages = test::pdfPageTexts(path);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.constFirst().contains(QStringLiteral("Mapeamento de Quartos Desossados")));
        QVERIFY(!w.BotaoClicado());
    }
};

QTEST_MAIN(tst_ReportWindow)
#include "tst_reportwindow.moc"
