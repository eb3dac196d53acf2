// The report window's requests as the plant's Oracle sees them: Visualiza and the large-request
// check through the tests' stand-in driver, which refuses an untyped null, a date-time compared
// with a DATE column without CAST and a second login, and gives the embedded database's rows.
#include "framework/U_Preview7.h"
#include "report/layout/DeboningMapData.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/OracleStandIn.h"
#include "support/ReportWindowShown.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;
namespace standin = r13::test::standin;

class tst_WindowOracle : public QObject, test::DrivesReportWindow {
    Q_OBJECT

    int reportRows() const { return window->reportData()->cds_Relatorio.rowCount(); }

    // Every bind had a type and reached the server as Oracle needs it.
    static void verifyBinds()
    {
        QVERIFY2(standin::refusals().isEmpty(), qPrintable(standin::refusals()));
        QCOMPARE(standin::refusedLogins(), 0);
        int dateTimes = 0;
        for (const standin::Statement &statement : standin::statements()) {
            for (const standin::Bind &bind : statement.binds) {
                QVERIFY2(bind.metaType != 0, qPrintable(bind.name + QStringLiteral(" in ") + statement.sql));
                dateTimes += bind.metaType == QMetaType::QDateTime && !bind.null;
            }
        }
        QVERIFY(dateTimes > 0);
    }

private Q_SLOTS:
    void initTestCase() { standin::registerDriver(); }

    void cleanup()
    {
        window.reset();
        plant.reset();
        QCOMPARE(standin::openConnections(), 0);
    }

    // Orders in the memo fill the work table, whose DATE column is always null; the dates of both
    // periods are bound.
    void visualizaBindsAsOracleNeeds()
    {
        const QStringList messages = visualiza();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        verifyBinds();
        QVERIFY(reportRows() > 0);
    }

    // The plant sees one login per host: the window's request runs on the library's session.
    void visualizaNeedsNoSecondLogin()
    {
        const QStringList messages = visualiza();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(standin::refusedLogins(), 0);
    }

private:
    // A window on the plant reached through the stand-in, with the first order of line 2 in its
    // memo; clicks Visualiza and closes the preview. Gives the messages the user would have seen.
    QStringList visualiza()
    {
        plant = std::make_unique<WindowFixture>();
        plant->asOracleServer = true;
        if (const auto error = test::thrownMessage<std::exception>([&] { plant->create(); }))
            return {*error};
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays(); // the deboning period stays on
        const QVariantList orders = plant->column(
            {QStringLiteral("SELECT DISTINCT OP.ID_TABELA_PCP FROM KEPLO_PEC.PESAGEM_DESOSSA PD"
                            " JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
                            " JOIN KEPLO_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = OP.ID_TABELA_PCP"
                            " WHERE TP.ID_LINHA_PRODUCAO = 2 ORDER BY 1")});
        if (orders.isEmpty())
            return {QStringLiteral("no order on line 2")};
        w.edtOrdemProducao()->setPlainText(orders.at(0).toString());
        standin::clear();
        test::MessageCatcher messages;
        const test::ModalWatch preview = test::whenModalShown<framework::TCF_Preview7>(
            [](framework::TCF_Preview7 *p) { p->close(); }, test::UntilShown);
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        if (messages.count() == 0 && !preview.fired())
            return {QStringLiteral("no preview")};
        return messages.texts();
    }
};

QTEST_MAIN(tst_WindowOracle)
#include "tst_windoworacle.moc"
