// r13-host view: what a person at the command line sees when the report file will not open.
#include "reporting/layout/PageSet.h"
#include "reporting/output/PageArchive.h"
#include "support/HostileArchives.h"

#include <QProcess>
#include <QtTest>

using namespace r13;

// Runs the host program as a separate process with the view argument and checks how it refuses bad
// arguments, by exit code and by the text on standard error. The setup writes the sample files
// once into a temporary folder that all rows share, and the data function refers to them by name.
// Those names must stay the same in both places, because a name that was not written turns its row
// into the missing-file case.
class tst_ViewCommand : public QObject {
    Q_OBJECT

    QTemporaryDir files;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        reporting::PageSet pages;
        reporting::PageItem item;
        item.text = QStringLiteral("Página 1 de 1");
        // The item refers to its style and its name by the numbers the page set hands back, so
        // both are added before the item goes onto a page.
        item.style = quint16(pages.addStyle(reporting::ItemStyle()));
        item.name = quint32(pages.addName(QStringLiteral("rodape")));
        pages.appendPage().items.push_back(item);
        reporting::PageArchive::save(pages, files.filePath(QStringLiteral("bom.r13")));
        QFile whole(files.filePath(QStringLiteral("bom.r13")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(files.filePath(QStringLiteral("cortado.r13")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Dropping the last 12 bytes leaves the start of a real archive, so the expected answer is
        // an incomplete file and not a foreign one.
        cut.write(whole.readAll().chopped(12));
        QFile text(files.filePath(QStringLiteral("texto.r13")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("apenas um texto\n");
        QFile styles(files.filePath(QStringLiteral("estilos.r13")));
        QVERIFY(styles.open(QIODevice::WriteOnly));
        styles.write(reporting::demo::hostileArchive(reporting::demo::HostileArchive::ManyStyles));
        // The QFile objects are locals: their destructors flush and close them when the setup
        // returns, before a child process reads the files.
        QFile manyPages(files.filePath(QStringLiteral("paginas.r13")));
        QVERIFY(manyPages.open(QIODevice::WriteOnly));
        manyPages.write(reporting::demo::hostileArchive(reporting::demo::HostileArchive::TenMillionPages));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const auto file = [this](const char *name) { return files.filePath(QLatin1String(name)); };
        // Exit code 2 stands for a wrong number of arguments, 1 for a single path that cannot be
        // used.
        QTest::newRow("no file") << QStringList{} << 2 << "Informe um arquivo de relatório";
        QTest::newRow("two files") << QStringList{file("bom.r13"), file("bom.r13")} << 2
                                   << "Informe um arquivo de relatório";
        QTest::newRow("missing") << QStringList{file("nenhum.r13")} << 1 << "não existe.";
        QTest::newRow("a folder") << QStringList{files.path()} << 1
                                  << "é uma pasta, não um arquivo de relatório";
        QTest::newRow("not a report file")
            << QStringList{file("texto.r13")} << 1 << "não é um arquivo de relatório";
        QTest::newRow("cut short") << QStringList{file("cortado.r13")} << 1
                                   << "está incompleto ou danificado";
        QTest::newRow("20,000 styles") << QStringList{file("estilos.r13")} << 1
                                       << "passa do limite de 256 estilos de um arquivo de relatório";
        QTest::newRow("ten million pages")
            << QStringList{file("paginas.r13")} << 1 << "passa do limite de 1.000.000 páginas";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess process;
        process.start(QStringLiteral(R13_HOST_PROGRAM), QStringList{QStringLiteral("view")} + arguments);
        // This also fails if the program could not be started, and it bounds the time a huge
        // archive may take to be refused.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);
        const QString error = QString::fromLocal8Bit(process.readAllStandardError()); // the system's encoding
        // Only a part of the text is compared, so the file's path may appear in the message too.
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

QTEST_MAIN(tst_ViewCommand)
#include "tst_viewcommand.moc"
