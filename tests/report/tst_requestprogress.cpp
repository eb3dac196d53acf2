// A long request shows its progress and can be cancelled in every phase (the size check, the
// statement, the rows, the layout of the pages, the writing of an export), from Visualiza, Imprime
// and Exportar; a cancel leaves the window as it was and shows or writes nothing. The window shows
// at once here (no second's wait), on a small demo plant.
#include "framework/NumEdit.h"
#include "framework/PrintSetupDialog.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/viewer/PageViewer.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/StatementHold.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <optional>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;

namespace {

// What a person sees of the window and what its next request reads.
QStringList stateOf(const TF_RMapeamentoDesossaV6 &w)
{
    QStringList out;
    for (const QWidget *child : w.findChildren<QWidget *>()) {
        QString value;
        if (const auto *edit = qobject_cast<const QLineEdit *>(child))
            value = edit->text();
        else if (const auto *box = qobject_cast<const QCheckBox *>(child))
            value = QString::number(box->isChecked());
        else if (const auto *date = qobject_cast<const QDateTimeEdit *>(child))
            value = date->dateTime().toString(Qt::ISODate);
        else if (const auto *list = qobject_cast<const QComboBox *>(child))
            value = list->currentText();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(child))
            value = memo->toPlainText();
        else if (const auto *label = qobject_cast<const QLabel *>(child))
            value = label->text();
        out << QStringLiteral("%1 %2 %3%4 %5")
                   .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                   .arg(int(child->isVisible()))
                   .arg(int(child->isEnabled()))
                   .arg(value);
    }
    out << QStringLiteral("OP %1 %2").arg(w.filtrarOP()).arg(w.listaOPFiltro())
        << QStringLiteral("referencia %1 emissao %2")
               .arg(w.referencia_rastreabilidade())
               .arg(w.ImprimiDataEmissao())
        << QStringLiteral("guarda %1").arg(w.BotaoClicado());
    return out;
}

// Clicks Cancelar in the progress window once its text starts with `phase`; gives up when the
// request ends first. A queued click arrives only when the work next serves the events, as a
// person's click does while the work runs.
class Canceller : public QObject {
public:
    explicit Canceller(const QString &phase, bool queued = false) : m_phase(phase)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, queued] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || !progress->isVisible())
                return;
            seen << progress->labelText();
            if (!progress->labelText().startsWith(m_phase))
                return;
            m_timer.stop();
            cancelled = true;
            QPushButton *button = progress->findChild<QPushButton *>();
            if (queued)
                QMetaObject::invokeMethod(
                    button, [button] { button->click(); }, Qt::QueuedConnection);
            else
                button->click();
        });
        m_timer.start(0);
    }
    QStringList seen;
    bool cancelled = false;

private:
    QString m_phase;
    QTimer m_timer;
};

} // namespace

class tst_RequestProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> plant;
    std::unique_ptr<TF_RMapeamentoDesossaV6> window;
    QTemporaryDir out;

private Q_SLOTS:
    void initTestCase()
    {
        framework::RequestProgress::setShowDelay(0);
        plant = std::make_unique<WindowFixture>();
        VERIFY_NO_THROW(plant->create(3, 60));
        window = std::make_unique<TF_RMapeamentoDesossaV6>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->cbFiltrarDataAbate()->setChecked(false);
        window->cbFiltrarDataAbateClick(window->cbFiltrarDataAbate());
        window->edtOrdemProducao()->setPlainText(QString());
        // A request that ran to the end: the fields each request recomputes hold their values.
        nextRequestAfterACancelRuns();
    }
    void cleanupTestCase()
    {
        window.reset();
        plant.reset();
        framework::RequestProgress::setShowDelay(1000);
    }

    void cancelLeavesTheWindowAsItWas_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("queued");
        QTest::newRow("Visualiza, check") << false << "Calculando o tamanho do relatório" << false;
        QTest::newRow("Visualiza, statement") << false << "Consultando o banco de dados" << false;
        // The click comes while the last rows are read and converted: it still counts.
        QTest::newRow("Visualiza, rows") << false << "Lendo os dados do relatório" << true;
        QTest::newRow("Visualiza, layout") << false << "Gerando o relatório: página" << false;
        QTest::newRow("Imprime, statement") << true << "Consultando o banco de dados" << false;
        QTest::newRow("Imprime, rows") << true << "Lendo os dados do relatório" << true;
        QTest::newRow("Imprime, layout") << true << "Gerando o relatório: página" << false;
    }
    void cancelLeavesTheWindowAsItWas()
    {
        QFETCH(bool, print);
        QFETCH(QString, phase);
        QFETCH(bool, queued);
        const QStringList before = stateOf(*window);
        const test::MessageCatcher messages;
        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        const test::ModalWatch printDialog = test::whenModalShown<framework::PrintSetupDialog>(
            [&](framework::PrintSetupDialog *dialog) {
                dialog->pdfChoice()->setChecked(true);
                dialog->fileName()->setText(pdf);
                dialog->accept();
            },
            print ? 100000 : 1);
        bool previewShown = false;
        // A phase before the layout that was missed must not leave the test waiting on the preview.
        const bool statement = phase.startsWith(QStringLiteral("Consultando"));
        const bool layout = phase.startsWith(QStringLiteral("Gerando"));
        const test::ModalWatch preview =
            test::whenModalShown<framework::TCF_Preview7>([&](framework::TCF_Preview7 *shown) {
                previewShown = true;
                if (!layout)
                    QTimer::singleShot(0, shown, [shown] { shown->close(); });
            });
        // The small plant's statement would end before the window serves an event: it is held.
        std::optional<test::StatementHold> hold;
        if (statement)
            hold.emplace(QStringLiteral("ORDER BY DATA_ENTRADA"));
        Canceller canceller(phase, queued);

        QTest::mouseClick(print ? window->B_Imprime() : window->B_Visualiza(), Qt::LeftButton);

        if (hold)
            QVERIFY(hold->held());
        // The small plant's rows come from the statement's thread in one piece where the system
        // gives that thread the processor first (under wine): no progress of the reading shows.
        const bool phaseShown =
            std::any_of(canceller.seen.cbegin(), canceller.seen.cend(),
                        [&phase](const QString &label) { return label.startsWith(phase); });
        if (!canceller.cancelled && !statement && !phaseShown)
            QSKIP("the rows were all read before the window served an event");
        QVERIFY2(canceller.cancelled, qPrintable(canceller.seen.join(QLatin1Char('|'))));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(stateOf(*window), before);
        QVERIFY(!framework::CF_Preview7);
        QVERIFY(window->findChildren<QProgressDialog *>().isEmpty());
        QVERIFY(window->findChildren<framework::TCF_Preview7 *>().isEmpty());
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The preview opens only to lay out its pages, and goes with the cancel.
        QCOMPARE(previewShown, !print && layout);
    }

    // Exportar runs the request with its progress, then writes the file with it: Cancelar while
    // the file is written leaves no file and says nothing.
    void cancelledExportWritesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("planilha") << 0 << ".xlsx";
        QTest::newRow("CSV") << 1 << ".csv";
        QTest::newRow("rastreabilidade") << 2 << ".json";
    }
    void cancelledExportWritesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        QAction *action = window->B_Exportar()->menu()->actions().at(kind);
        if (!action->isEnabled())
            QSKIP("This build writes no workbooks.");
        const QStringList before = stateOf(*window);
        const test::MessageCatcher messages;
        const QString path = out.filePath(QStringLiteral("export%1").arg(suffix));
        const test::ModalWatch saveDialog = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        Canceller canceller(QStringLiteral("Gravando o arquivo"));

        action->trigger();

        QVERIFY(saveDialog.fired());
        QVERIFY2(canceller.cancelled, qPrintable(canceller.seen.join(QLatin1Char('|'))));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(stateOf(*window), before);
        QVERIFY(window->findChildren<QProgressDialog *>().isEmpty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        framework::waitForAsideWork();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).filter(suffix), QStringList());
    }

    void nextRequestAfterACancelRuns()
    {
        bool pages = false;
        const test::ModalWatch preview =
            test::whenModalShown<framework::TCF_Preview7>([&](framework::TCF_Preview7 *shown) {
                QTRY_VERIFY(shown->Executed());
                pages = shown->ppViewer1()->pageCount() > 0;
                shown->close();
            });
        QTest::mouseClick(window->B_Visualiza(), Qt::LeftButton);
        QVERIFY(preview.fired());
        QVERIFY(pages);
    }
};

QTEST_MAIN(tst_RequestProgress)
#include "tst_requestprogress.moc"
