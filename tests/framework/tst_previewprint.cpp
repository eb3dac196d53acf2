// Printing from the preview to files, and a report file opened again in the preview. No printer
// is reachable here (CUPS_SERVER points at a socket nobody serves), as on a computer without one.
#include "PreviewPrintFixture.h"
#include "framework/PreviewPrint.h"
#include "reporting/output/PageArchive.h"
#include "support/HostileArchives.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest>

using namespace r13;
using framework::PrintRequest;
using framework::PrintSetupDialog;
using Destination = framework::PrintRequest::Destination;

// All tests share one preview window, opened once in initTestCase(), and compare against its
// pages. A test may print from it, but has to leave its pages as they were. Tests that load other
// pages for good create a window of their own.
class tst_PreviewPrint : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last: the folder, which QTemporaryDir removes with
    // everything in it, outlives the fixture.
    QTemporaryDir m_dir;
    test::PreviewPrintFixture m_fixture;

    // Clicks Imprime in the preview and answers the dialog; true when the dialog came and a
    // message said where the file went (a file gives no sign of its own), on the window's thread
    // (the file itself is written on another).
    bool printFromPreview(Destination where, const QString &path, int from = 0, int to = 0)
    {
        // Has to exist before the click, because the result is reported while click() is still
        // running.
        test::MessageCatcher messages;
        bool windowThread = false;
        messages.onMessage([&windowThread](const test::MessageCatcher::Message &) {
            windowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        // Registered before the click, since the modal dialog holds click() until it is answered.
        // With from and to at 0 the whole report is printed.
        const test::ModalWatch watch = test::whenModalShown<PrintSetupDialog>(
            [&](PrintSetupDialog *dialog) { test::answerPrintDialog(dialog, where, path, from, to); });
        m_fixture.preview->B_Imprime()->click();
        // Only the start of the message is compared, because the dialog may add a file type: for a
        // typed "salvo-0" the message names "salvo-0.r13".
        const QString said = QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path));
        return watch.fired() && messages.count() == 1 && messages.last().text.startsWith(said) &&
               windowThread;
    }

private Q_SLOTS:
    // The environment has to be set before the fixture opens the window, so that nothing has read
    // the real settings or looked for a printer by then.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tests answer Qt's own file dialog; Windows' native one is out of their reach.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The folder last written to is remembered in the user's settings: not the person's own.
#ifdef Q_OS_WIN
        QStandardPaths::setTestModeEnabled(true);
#else
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
#endif
        qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("nobody.sock")).toLocal8Bit());
        QVERIFY(m_fixture.open());
        // The page ranges in the data rows go up to page 4.
        QVERIFY(m_fixture.pages().pageCount() >= 4);
    }
    void cleanupTestCase()
    {
        m_fixture.preview.reset();
    }

    void withoutAPrinterTheFilesAreOffered()
    {
        // The number of pages sets the upper limit of the range, and the title supplies the
        // suggested file name.
        PrintSetupDialog dialog(5, QStringLiteral("Mapeamento"));
        QVERIFY(!dialog.printerChoice()->isEnabled());
        QVERIFY(dialog.pdfChoice()->isChecked());
        QVERIFY(dialog.fileName()->isEnabled());
        QVERIFY(dialog.fileName()->text().endsWith(QStringLiteral("Mapeamento.pdf")));
        // Choosing the other kind of file must exchange the type at the end of the suggested name
        // and keep the rest.
        dialog.reportFileChoice()->setChecked(true);
        QVERIFY(dialog.fileName()->text().endsWith(QStringLiteral("Mapeamento.r13")));
        QCOMPARE(dialog.toPage()->maximum(), 5);
    }

    void pdfFileHoldsTheRange_data()
    {
        // A 0 leaves that end of the range open: from 0 means page 1, and to 0 means the last
        // page.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("all pages") << 0 << 0;
        QTest::newRow("pages 2 to 3") << 2 << 3;
        QTest::newRow("the last page") << 4 << 4;
    }
    void pdfFileHoldsTheRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // Each row writes a file of its own, such as range-2-3.pdf, so no row can pass on the file
        // of another.
        const QString path = m_dir.filePath(QStringLiteral("range-%1-%2.pdf").arg(from).arg(to));
        QVERIFY(printFromPreview(Destination::PdfFile, path, from, to));
        const int count = m_fixture.pages().pageCount();
        const int first = from > 0 ? from : 1;
        const int last = to > 0 ? to : count;
        QVERIFY(QFileInfo(path).size() > 0);
        // Comes after the checks that need nothing but the file, so these still count where the
        // text cannot be read.
        R13_SKIP_WITHOUT_PDFTOTEXT();
        const QStringList texts = test::pdfPageTexts(path);
        QCOMPARE(texts.size(), last - first + 1);
        // A part of the report keeps its original page numbers. For pages 2 to 3 the first page of
        // the file, index 0, must read "Página 2 de" followed by the count of the whole report,
        // not of the file.
        for (int page = first; page <= last; ++page)
            QVERIFY2(texts.at(page - first).contains(QStringLiteral("Página %1 de %2").arg(page).arg(count)),
                     qPrintable(texts.at(page - first)));
    }

    // What is saved opens again page for page: through the preview's Abrir, and as r13-host
    // view shows it.
    void reportFileOpensAgainPageForPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("all pages") << 0 << 0;
        QTest::newRow("pages 2 to 3") << 2 << 3;
    }
    void reportFileOpensAgainPageForPage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // Typed without its type: the dialog adds it.
        const QString typed = m_dir.filePath(QStringLiteral("salvo-%1").arg(from));
        // The range applies to a saved report file just as it does to a PDF.
        QVERIFY(printFromPreview(Destination::ReportFile, typed, from, to));
        const QString path = typed + QStringLiteral(".r13");
        QVERIFY(QFileInfo::exists(path));

        // A second window that starts without pages, so that whatever it shows must have come from
        // the file.
        framework::TCF_Preview7 other;
        other.resize(1000, 700);
        const test::ModalWatch chooseFile = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own is protected
        });
        other.B_Abrir()->click();
        QVERIFY(chooseFile.fired());
        const reporting::PageSet &saved = m_fixture.pages();
        const reporting::PageSet &opened = *other.ppViewer1()->pages();
        const int first = from > 0 ? from : 1;
        const int last = to > 0 ? to : saved.pageCount();
        QCOMPARE(opened.pageCount(), last - first + 1);
        QCOMPARE(opened.title(), saved.title());
        // Both sets count from 0, but the file starts at the first page saved. With the range 2 to
        // 3, page 2 is index 1 in the original and index 0 in the opened file.
        for (int page = first; page <= last; ++page)
            QVERIFY2(test::samePage(saved, page - 1, opened, page - first),
                     qPrintable(QString::number(page)));
        QCOMPARE(other.ppViewer1()->absolutePageNo(), 1);
    }

    void showPagesNeedsNoReport()
    {
        const QString path = m_dir.filePath(QStringLiteral("mostrar.r13"));
        // Saved directly, without the dialog, as only the showing is tested here.
        reporting::PageArchive::save(m_fixture.pages(), path);
        framework::TCF_Preview7 viewer;
        const test::ModalWatch watch =
            test::whenModalShown<framework::TCF_Preview7>([](framework::TCF_Preview7 *shown) {
                QTRY_VERIFY(shown->Executed());
                // Leaves the window on a page other than the first, so that the check after the
                // call can tell that the position was kept.
                shown->ppViewer1()->lastPage();
                shown->B_Sair()->click();
            });
        test::MessageCatcher messages;
        viewer.ShowPages(reporting::PageArchive::load(path));
        QVERIFY(watch.fired());
        QVERIFY(messages.texts().isEmpty());
        // Pages and position are still there after the window has closed.
        QCOMPARE(viewer.ppViewer1()->absolutePageNo(), m_fixture.pages().pageCount());
    }

    // Abrir with files that must not open: a message says why and the pages shown stay; a file from
    // before the checksum opens with a note in the window's title.
    void abrirRefusesOrNotes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("titleNote");
        QByteArray current;
        {
            // This file stays in the folder, and the test loads it again as the pages shown before
            // Abrir. Renaming it here means renaming it there.
            const QString path = m_dir.filePath(QStringLiteral("atual.r13"));
            reporting::PageArchive::save(m_fixture.pages(), path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            current = file.readAll();
        }
        // Makes the older form out of the current one: the 32 bytes of the checksum are cut from
        // the end and the format number in byte 8 is set to 1.
        QByteArray old = current.chopped(32);
        old[8] = char(1);
        QByteArray altered = current;
        // XOR flips one bit whatever the byte was, so the content is sure to differ while its
        // length stays the same. Writing a fixed value might happen to change nothing.
        altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x10);
        QTest::newRow("current") << current << QString() << QString();
        QTest::newRow("format 1, no checksum")
            << old << QString() << QStringLiteral("sem soma de verificação");
        QTest::newRow("altered") << altered << QStringLiteral("não confere com a soma de verificação")
                                 << QString();
        QTest::newRow("20,000 styles")
            << reporting::demo::hostileArchive(reporting::demo::HostileArchive::ManyStyles)
            << QStringLiteral("passa do limite de 256 estilos") << QString();
    }
    void abrirRefusesOrNotes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, titleNote);
        const QString path = m_dir.filePath(QStringLiteral("abrir.r13"));
        {
            // The inner block closes the file, and so writes out what is still buffered, before
            // the preview reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        framework::TCF_Preview7 viewer;
        viewer.resize(1000, 700);
        // A note from an earlier file, put there to see what becomes of it: a successful opening
        // must remove or replace it, a refused one must keep it.
        viewer.setArchiveNote(QStringLiteral("nota anterior"));
        viewer.ppViewer1()->setPages(
            reporting::PageArchive::load(m_dir.filePath(QStringLiteral("atual.r13"))));
        const test::ModalWatch chooseFile = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        test::MessageCatcher messages;
        viewer.B_Abrir()->click();
        QVERIFY(chooseFile.fired());
        if (message.isEmpty()) {
            QVERIFY(messages.texts().isEmpty());
            QCOMPARE(viewer.ppViewer1()->pages()->pageCount(), m_fixture.pages().pageCount());
            // Without an expected note the title must not contain "nota" at all, which shows that
            // the earlier note was cleared.
            QVERIFY2(titleNote.isEmpty() ? !viewer.windowTitle().contains(QStringLiteral("nota"))
                                         : viewer.windowTitle().contains(titleNote),
                     qPrintable(viewer.windowTitle()));
        } else {
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
            // After a refusal the window still shows the old pages, so the note that belongs to
            // them has to remain as well.
            QVERIFY(viewer.windowTitle().contains(QStringLiteral("nota anterior")));
            QCOMPARE(viewer.ppViewer1()->pages()->pageCount(), m_fixture.pages().pageCount());
        }
    }

    // A name the dialog can tell is wrong keeps it open with a message; one that fails only
    // while writing leaves no file and shows why.
    void badFileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dialogStays");
        QTest::newRow("empty") << QString() << "Informe o nome do arquivo a gravar." << true;
        QTest::newRow("a folder") << m_dir.path() << "é uma pasta: informe o nome do arquivo." << true;
        // The folder "nada" is not created by any test.
        QTest::newRow("missing folder")
            << m_dir.filePath(QStringLiteral("nada/r.pdf")) << "não existe." << true;
        // On Linux /proc exists but takes no new files, even from root, so the name gets past the
        // dialog and fails only when the file is written.
        QTest::newRow("cannot be written")
            << QStringLiteral("/proc/r13.pdf") << "Não foi possível gravar o arquivo" << false;
    }
    void badFileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(bool, dialogStays);
        test::MessageCatcher messages;
        bool stayed = false;
        const test::ModalWatch watch = test::whenModalShown<PrintSetupDialog>([&](PrintSetupDialog *dialog) {
            test::answerPrintDialog(dialog, Destination::PdfFile, path);
            stayed = dialog->isVisible();
            // A dialog that stayed open has to be dismissed, or the click below would never
            // return.
            if (stayed)
                dialog->reject();
        });
        m_fixture.preview->B_Imprime()->click();
        QVERIFY(watch.fired());
        QCOMPARE(stayed, dialogStays);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
        // The second half is for the row that names the temporary folder: that path exists, but
        // must still be a folder.
        QVERIFY(!QFileInfo::exists(path) || QFileInfo(path).isDir());
    }

    void reversedRangeIsRefused()
    {
        test::MessageCatcher messages;
        PrintSetupDialog dialog(6, QString());
        // Shown without exec(), so the test goes on at once and needs no ModalWatch. Both 5 and 2
        // lie within the six pages, so their order is the only thing wrong.
        dialog.show();
        test::answerPrintDialog(&dialog, Destination::PdfFile, m_dir.filePath(QStringLiteral("x.pdf")), 5, 2);
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("A página inicial (5) é maior do que a final (2).")});
    }

    void foreignFileIsRefusedWhenOpened()
    {
        const QString path = m_dir.filePath(QStringLiteral("texto.r13"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("apenas um texto");
        // Closed explicitly because the QFile lives until the end of the test. Until then the text
        // could still sit in its buffer, and the preview would find an empty file.
        file.close();
        test::MessageCatcher messages;
        // Uses the shared window, so the refusal must leave its pages for the other tests as well.
        const int pagesBefore = m_fixture.preview->ppViewer1()->pageCount();
        const test::ModalWatch watch = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own is protected
        });
        m_fixture.preview->B_Abrir()->click();
        QVERIFY(watch.fired());
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().text.contains(QStringLiteral("não é um arquivo de relatório")),
                 qPrintable(messages.last().text));
        QCOMPARE(m_fixture.preview->ppViewer1()->pageCount(), pagesBefore);
    }
};

QTEST_MAIN(tst_PreviewPrint)
#include "tst_previewprint.moc"
