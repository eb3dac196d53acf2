// Printing from the preview through a real print queue: a CUPS scheduler of the test's own with
// a PDF printer, reached through Qt's ordinary printer support; then what the queue produced.
#include "PreviewPrintFixture.h"
#include "support/ModalWatch.h"
#include "support/PdfText.h"
#include "support/PrivateCups.h"

#include <QPrinterInfo>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace r13;
using Destination = framework::PrintRequest::Destination;

class tst_RealPrinter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::PrivateCups> m_cups;
    test::PreviewPrintFixture m_fixture;

private Q_SLOTS:
    void initTestCase()
    {
        // Before anything asks for printers: the scheduler is chosen once per process.
        m_cups = std::make_unique<test::PrivateCups>();
        if (m_cups->missingPackages())
            QSKIP(qPrintable(m_cups->unavailable()));
        QVERIFY2(m_cups->unavailable().isEmpty(), qPrintable(m_cups->unavailable()));
        QVERIFY(m_fixture.open());
    }
    void cleanupTestCase()
    {
        m_fixture.preview.reset();
        m_cups.reset();
    }

    void theQueueIsAPrinterOfTheSystem()
    {
        QVERIFY2(QPrinterInfo::availablePrinterNames().contains(m_cups->queue()),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(QLatin1Char(','))));
    }

    void printedRangeComesOutOfTheQueue()
    {
        const int count = m_fixture.pages().pageCount();
        QVERIFY(count >= 4);
        const test::ModalWatch watch =
            test::whenModalShown<framework::PrintSetupDialog>([&](framework::PrintSetupDialog *dialog) {
                QVERIFY(dialog->printerChoice()->isEnabled());
                test::answerPrintDialog(dialog, Destination::Printer, m_cups->queue(), 2, 3);
            });
        m_fixture.preview->B_Imprime()->click();
        QVERIFY(watch.fired());

        const QStringList output = m_cups->waitForOutput();
        QVERIFY2(output.size() == 1, qPrintable(m_cups->log()));
        const QStringList texts = test::pdfPageTexts(output.constFirst());
        QCOMPARE(texts.size(), 2);
        for (int page = 2; page <= 3; ++page) {
            const QString text = texts.at(page - 2);
            QVERIFY2(text.contains(QStringLiteral("Página %1 de %2").arg(page).arg(count)), qPrintable(text));
            // The page's own texts, not only its number.
            for (const reporting::PageItem &item : m_fixture.pages().page(page - 1).items) {
                if (item.kind == reporting::PageItem::Kind::Text && item.text.size() > 6 &&
                    !item.text.contains(QLatin1Char(' ')))
                    QVERIFY2(text.contains(item.text), qPrintable(item.text));
            }
        }
    }
};

QTEST_MAIN(tst_RealPrinter)
#include "tst_realprinter.moc"
