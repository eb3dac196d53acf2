// What the report window keeps on this computer, read back from files a person or a program may
// have written anything into: the large-request limits of r13-relatorio.ini and the saved filters.
#include "report/window/LargeRequestCheck.h"
#include "report/window/SavedFilters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace r13;

// The limits tests pass ini bytes straight to the parser; the saved-filter tests go through real
// files in dir, which is shared by the whole run and removed with this object. Each test therefore
// uses its own file name.
class tst_LocalStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the bytes unchanged and returns the full path. The local QFile closes on return,
    // which flushes the content before a caller reads it. A failed write ends the whole run
    // through qFatal, since QVERIFY cannot be used in a function that returns a value.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    // Typos keep the default and say so; QSettings' variant syntax is text like any other, however
    // deeply it nests.
    void limitsAreWholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("problem");
        // Rows compare with a default-constructed object, so they follow a changed default; only
        // the full message in the thousands row spells the number out.
        const report::LargeRequestLimits defaults;
        QTest::newRow("no file content") << QByteArray() << defaults.rows << defaults.pages << QString();
        // Mixes a CRLF with a bare LF ending and puts blanks around one equals sign; both values
        // must still be read.
        QTest::newRow("plain numbers")
            << QByteArray("[aviso]\nlinhas=5000\r\npaginas = 40\n") << qint64(5000) << 40 << QString();
        QTest::newRow("zero switches off")
            << QByteArray("[aviso]\nlinhas=0\npaginas=0\n") << qint64(0) << 0 << QString();
        QTest::newRow("other section")
            << QByteArray("[outra]\nlinhas=5\n") << defaults.rows << defaults.pages << QString();
        // Read with a grouping dot this would equal the default named in the message, so the row
        // count alone could not show a rejection; the expected problem does.
        QTest::newRow("thousands dot")
            << QByteArray("[aviso]\nlinhas=20.000\n") << defaults.rows << defaults.pages
            << QStringLiteral("O valor \"20.000\" de linhas= na seção [aviso] de "
                              "r13-relatorio.ini não é um número inteiro de 0 a "
                              "1.000.000.000.000; vale o padrão, 20.000.");
        QTest::newRow("letters") << QByteArray("[aviso]\npaginas=abc\n") << defaults.rows << defaults.pages
                                 << QStringLiteral("\"abc\" de paginas=");
        QTest::newRow("negative") << QByteArray("[aviso]\nlinhas=-1\n") << defaults.rows << defaults.pages
                                  << QStringLiteral("\"-1\" de linhas=");
        QTest::newRow("empty") << QByteArray("[aviso]\nlinhas=\n") << defaults.rows << defaults.pages
                               << QStringLiteral("\"\" de linhas=");
        // Below the upper bound quoted for linhas, but too big for the int that holds pages.
        QTest::newRow("too large") << QByteArray("[aviso]\npaginas=99999999999\n") << defaults.rows
                                   << defaults.pages << QStringLiteral("\"99999999999\" de paginas=");
        // The doubled backslashes put the escapes into the ini as literal text. The row expects
        // the default and one problem, not a decoded number.
        QTest::newRow("variant int") << QByteArray(
                                            "[aviso]\nlinhas=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n")
                                     << defaults.rows << defaults.pages << QStringLiteral("de linhas=");
        // Each pass adds 19 characters, so the value grows to about 418,000. The expected text has
        // an ellipsis before the closing quote: the message must shorten such a value instead of
        // repeating it whole.
        QByteArray nested = "[aviso]\nlinhas=@Variant(";
        for (int i = 0; i < 22000; ++i)
            nested += "\\0\\0\\0\\t\\0\\0\\0\\0\\x1";
        nested += "\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n";
        QTest::newRow("22,000 nested lists")
            << nested << defaults.rows << defaults.pages << QStringLiteral("…\" de linhas=");
    }
    void limitsAreWholeNumbers()
    {
        QFETCH(QByteArray, ini);
        QFETCH(qint64, rows);
        QFETCH(int, pages);
        QFETCH(QString, problem);
        QStringList problems;
        // The file name is given for the message text; the content comes from ini.
        const auto limits =
            report::LargeRequestLimits::fromIniText(ini, QStringLiteral("r13-relatorio.ini"), &problems);
        QCOMPARE(limits.rows, rows);
        QCOMPARE(limits.pages, pages);
        // One bad value gives exactly one problem, and a good or absent one gives none. This check
        // must stay ahead of constFirst, which needs a non-empty list.
        QCOMPARE(problems.size(), problem.isEmpty() ? 0 : 1);
        if (!problem.isEmpty())
            QVERIFY2(problems.constFirst().contains(problem), qPrintable(problems.constFirst()));
    }

    // Entries that are no set (hand edits, other programs) are neither listed nor lost for others;
    // saving keeps every owner's sets.
    void savedFiltersSkipWhatIsNoSet()
    {
        // Of the eight entries under DEMO@1 only the last counts as a set: the others are not
        // objects, or their nome is absent, a number or just blanks. TERCEIRO@2 holds a number
        // where an array belongs.
        const QJsonObject file{
            {QStringLiteral("DEMO@1"),
             QJsonArray{1, QStringLiteral("x"), QJsonValue(), QJsonArray{},
                        QJsonObject{{QStringLiteral("filtros"), QStringLiteral("linha=1")}},
                        QJsonObject{{QStringLiteral("nome"), 5}},
                        QJsonObject{{QStringLiteral("nome"), QStringLiteral("  ")}},
                        QJsonObject{{QStringLiteral("nome"), QStringLiteral("Manhã")},
                                    {QStringLiteral("filtros"), QStringLiteral("linha=2")}}}},
            {QStringLiteral("OUTRO@1"),
             QJsonArray{QJsonObject{{QStringLiteral("nome"), QStringLiteral("Dele")},
                                    {QStringLiteral("filtros"), QStringLiteral("sem-abate")}}}},
            {QStringLiteral("TERCEIRO@2"), 7}};
        const QString path = writeFile(QStringLiteral("filtros.json"), QJsonDocument(file).toJson());
        report::SavedFilters store(QStringLiteral("DEMO@1"), path);
        QCOMPARE(store.names(), QStringList{QStringLiteral("Manhã")});
        QCOMPARE(store.text(QStringLiteral("Manhã")).value_or(QString()), QStringLiteral("linha=2"));
        // The name is stored without its outer blanks, as the list below shows.
        store.save(QStringLiteral(" Tarde "), QStringLiteral("linha=3"));
        // Saving under an existing name replaces its text and adds no second entry: the list still
        // has two names.
        store.save(QStringLiteral("Manhã"), QStringLiteral("linha=4"));
        QCOMPARE(store.names(), (QStringList{QStringLiteral("Manhã"), QStringLiteral("Tarde")}));
        QCOMPARE(store.text(QStringLiteral("Manhã")).value_or(QString()), QStringLiteral("linha=4"));
        store.remove(QStringLiteral("Manhã"));
        QCOMPARE(store.names(), QStringList{QStringLiteral("Tarde")});
        // A new object reads the file after two saves and a removal for DEMO@1, so this shows that
        // those writes left the other owner's set in place.
        QCOMPARE(report::SavedFilters(QStringLiteral("OUTRO@1"), path).names(),
                 QStringList{QStringLiteral("Dele")});
        QVERIFY(report::SavedFilters(QStringLiteral("TERCEIRO@2"), path).names().isEmpty());
    }

    // A damaged file is not silently replaced by the next save: it goes aside whole.
    void damagedSavedFiltersAreKeptAside()
    {
        // The closing bracket and brace are missing, so this is not valid JSON although the set
        // inside is complete.
        const QByteArray damaged = "{ \"OUTRO@1\": [ { \"nome\": \"Dele\", \"filtros\": \"sem-abate\" } ";
        const QString path = writeFile(QStringLiteral("danificado.json"), damaged);
        report::SavedFilters store(QStringLiteral("DEMO@1"), path);
        QVERIFY(store.names().isEmpty());
        // The save must work despite the unreadable file, and it is the step after which the old
        // content has to be found under another name.
        store.save(QStringLiteral("Manhã"), QStringLiteral("linha=2"));
        QCOMPARE(store.names(), QStringList{QStringLiteral("Manhã")});
        // The copy is looked for in the same folder, under the full old name plus a suffix. The
        // pattern does not match danificado.json itself, so the newly saved file is not counted.
        const QFileInfoList aside = QFileInfo(path).dir().entryInfoList(
            QStringList{QFileInfo(path).fileName() + QStringLiteral(".danificado-*")}, QDir::Files);
        // Also guards constFirst below against an empty list.
        QCOMPARE(aside.size(), 1);
        QFile kept(aside.constFirst().filePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Compares the raw bytes, so a copy that was repaired, reformatted or cut short would
        // fail.
        QCOMPARE(kept.readAll(), damaged);
    }
};

// Unlike QTEST_APPLESS_MAIN, this creates an application object before the tests run.
QTEST_MAIN(tst_LocalStore)
#include "tst_localstore.moc"
