#include "PythonReader.h"
#include "formats/FormatSettings.h"
#include "report/request/DeboningMapFilters.h"
#include "report/statements/ReportStatements.h"
#include "support/Exceptions.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using r13::report::DeboningMapFilters;
using r13::report::productionOrderLookupSql;
namespace formats = r13::formats;

// The batch PDF output: its options text, and `r13-host pdf` end to end as a host runs it.
class tst_PdfBatch : public QObject {
    Q_OBJECT

    static QString hostProgram()
    {
        return qEnvironmentVariable("R13_TEST_BINARY_DIR") + QStringLiteral("/tools/r13-host/r13-host");
    }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
        QByteArray bytes; // standard output as written: a PDF holds NULs that Qt 5's text stops at
    };

    // `company`: the connection text's DEFAULT COMPANY.
    static Run runHost(const WindowFixture &plant, const QStringList &arguments,
                       const QString &company = QStringLiteral("1"))
    {
        QFile connection(plant.dir.filePath(QStringLiteral("connection.txt")));
        if (!connection.open(QIODevice::WriteOnly))
            return {};
        connection.write(
            QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=%2\n")
                .arg(plant.path, company)
                .toLocal8Bit());
        connection.close();
        QProcess host;
        host.setProgram(hostProgram());
        host.setArguments(QStringList{QStringLiteral("pdf"), QStringLiteral("--connection"),
                                      QLatin1Char('@') + connection.fileName()} +
                          arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R13_ROLE_PASSWORD"), QStringLiteral("demo-role"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start();
        if (!host.waitForFinished(120000))
            return {};
        const QByteArray bytes = host.readAllStandardOutput();
        return {host.exitCode(), QString::fromLocal8Bit(bytes),
                QString::fromLocal8Bit(host.readAllStandardError()), bytes};
    }

private Q_SLOTS:
    void optionsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("nothing keeps the defaults") << ""
                                                    << "";
        QTest::newRow("every filter")
            << "linha=2\nabate=01/03/2024:10/03/2024\ndesossa=09/03/2024 06:00:00:10/03/2024 "
               "18:00:00\nops=12, 15\nfamilia=10\nhabilitacao=3\nsem-sequestro\nsem-peso\n"
               "sem-horario\nsem-legenda"
            << "";
        QTest::newRow("names without regard to case, CR LF") << "LINHA=1\r\nSem-Abate\r\n"
                                                             << "";
        QTest::newRow("unknown option") << "linhas=1"
                                        << "Opção desconhecida: linhas";
        QTest::newRow("missing value") << "familia="
                                       << "A opção familia precisa de um valor.";
        QTest::newRow("switch with a value") << "sem-peso=1"
                                             << "A opção sem-peso não leva valor.";
        QTest::newRow("line not a number") << "linha=2a"
                                           << "Valor inválido para linha: \"2a\"";
        QTest::newRow("impossible date") << "abate=31/02/2024"
                                         << "Data inválida em abate: \"31/02/2024\"";
        QTest::newRow("three dates") << "abate=01/03/2024:02/03/2024:03/03/2024"
                                     << "Período inválido em abate";
        QTest::newRow("deboning without its end") << "desossa=09/03/2024 06:00:00"
                                                  << "Período inválido em desossa";
        QTest::newRow("order not a number") << "ops=12,1x"
                                            << "Valor inválido para ops: \"1x\"";
        QTest::newRow("relative word misspelt") << "abate=hojee"
                                                << "Data inválida em abate: \"hojee\"";
        QTest::newRow("both slaughter choices") << "abate=01/03/2024\nsem-abate"
                                                << "Use abate ou sem-abate";
    }

    void optionsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const auto thrown =
            r13::test::thrownMessage<std::invalid_argument>([&] { DeboningMapFilters::parse(text); });
        if (!thrown) {
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("accepted, expected: ") + error));
        } else {
            QVERIFY2(!error.isEmpty(), qPrintable(*thrown));
            QVERIFY2(thrown->startsWith(error), qPrintable(*thrown));
        }
    }

    void optionValues()
    {
        const DeboningMapFilters filters = DeboningMapFilters::parse(
            QStringLiteral("abate=05/03/2024\ndesossa=09/03/2024:10/03/2024 18:30\nops=12,,15"));
        QCOMPARE(filters.abate->first, QDate(2024, 3, 5));
        QCOMPARE(filters.abate->second, QDate(2024, 3, 5));
        // A bare date starts at midnight, or ends at the day's last second.
        QCOMPARE(filters.desossa->first, QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
        QCOMPARE(filters.desossa->second, QDateTime(QDate(2024, 3, 10), QTime(18, 30)));
        QCOMPARE(filters.ops, (QStringList{QStringLiteral("12"), QStringLiteral("15")}));
    }

    // Texts that others read back keep their day-first form whatever the user's short date is.
    void fixedTextsIgnoreTheShortDateSetting()
    {
        const formats::FormatSettings saved = formats::formatSettings();
        formats::FormatSettings iso = saved;
        iso.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        formats::setFormatSettings(iso);
        const auto restore = qScopeGuard([&] { formats::setFormatSettings(saved); });
        const DeboningMapFilters filters = DeboningMapFilters::parse(
            QStringLiteral("abate=05/03/2024:ontem\ndesossa=09/03/2024 06:00:hoje"), QDate(2024, 3, 10));
        QCOMPARE(filters.abate->first, QDate(2024, 3, 5));
        QCOMPARE(filters.abate->second, QDate(2024, 3, 9));
        QCOMPARE(filters.desossa->first, QDateTime(QDate(2024, 3, 9), QTime(6, 0)));
        const QString lookup = productionOrderLookupSql(QDate(2024, 3, 5), QDate(2024, 3, 10));
        QVERIFY2(lookup.contains(QStringLiteral("to_date('05/03/2024', 'DD/MM/YYYY')")), qPrintable(lookup));
    }

    // Saved filters keep dates relative to the day they are loaded.
    void relativeDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("ontem:hoje") << "abate=ontem:hoje" << QDate(2024, 3, 9) << QDate(2024, 3, 10);
        QTest::newRow("hoje-7, any case") << "abate=HOJE-7" << QDate(2024, 3, 3) << QDate(2024, 3, 3);
        QTest::newRow("ontem-1 and a fixed end")
            << "abate=ontem-1:12/03/2024" << QDate(2024, 3, 8) << QDate(2024, 3, 12);
        QTest::newRow("deboning with times")
            << "desossa=ontem 06:00:hoje 18:30:00" << QDate(2024, 3, 9) << QDate(2024, 3, 10);
    }

    void relativeDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const DeboningMapFilters filters = DeboningMapFilters::parse(text, QDate(2024, 3, 10));
        if (filters.abate) {
            QCOMPARE(filters.abate->first, from);
            QCOMPARE(filters.abate->second, to);
        } else {
            QCOMPARE(filters.desossa->first, QDateTime(from, QTime(6, 0)));
            QCOMPARE(filters.desossa->second, QDateTime(to, QTime(18, 30)));
        }
    }

    void hostWritesThePdfAndPrintsItsPath()
    {
        WindowFixture plant;
        plant.create(2, 30);
        const QString pdf = plant.dir.filePath(QStringLiteral("mapa.pdf"));
        const Run run =
            runHost(plant, {QStringLiteral("--out"), pdf, QStringLiteral("--linha"), QStringLiteral("2"),
                            QStringLiteral("--abate"), QStringLiteral("09/03/2024:10/03/2024"),
                            QStringLiteral("--sem-peso")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 10000);
#ifndef Q_OS_WIN
        // To standard output the PDF is all a pipe gets; the path goes to standard error.
        const Run piped = runHost(
            plant, {QStringLiteral("--out"), QStringLiteral("/dev/stdout"), QStringLiteral("--linha"),
                    QStringLiteral("2"), QStringLiteral("--abate"), QStringLiteral("09/03/2024:10/03/2024")});
        QVERIFY2(piped.exitCode == 0, qPrintable(piped.err));
        QVERIFY(piped.bytes.startsWith("%PDF-"));
        QVERIFY(piped.bytes.endsWith("%%EOF\n"));
        QVERIFY(piped.err.contains(QLatin1String("/dev/stdout\n")));
#endif
    }

    // --xlsx, --csv and --json write the same request's rows besides (or instead of) the PDF.
    void hostWritesSpreadsheetsAndTraceability()
    {
        R13_SKIP_WITHOUT_READERS();
        WindowFixture plant;
        plant.create(2, 30);
        const QString xlsx = plant.dir.filePath(QStringLiteral("mapa.xlsx"));
        const QString csv = plant.dir.filePath(QStringLiteral("mapa.csv"));
        const QString json = plant.dir.filePath(QStringLiteral("mapa.json"));
        const Run run = runHost(plant, {QStringLiteral("--xlsx"), xlsx, QStringLiteral("--csv"), csv,
                                        QStringLiteral("--json"), json, QStringLiteral("--sem-abate")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.trimmed().split(QLatin1Char('\n')).size(), 3);
        QString error;
        const QJsonObject book = readWithPython(QStringLiteral("read_xlsx.py"), xlsx, error).object();
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject table = readWithPython(QStringLiteral("read_csv.py"), csv, error).object();
        QVERIFY2(!table.isEmpty(), qPrintable(error));
        const QJsonArray records = readWithPython(QStringLiteral("read_json.py"), json, error).array();
        QVERIFY2(!records.isEmpty(), qPrintable(error));
        // The workbook's report sheet and the CSV file hold the same rows.
        const QJsonArray sheet =
            book[QStringLiteral("sheets")].toArray().at(0).toObject()[QStringLiteral("rows")].toArray();
        QCOMPARE(sheet.size(), table[QStringLiteral("rows")].toArray().size());
        QVERIFY(!QFile::exists(plant.dir.filePath(QStringLiteral("mapa.pdf"))));
    }

    void hostRefusesBadRequestsAndLeavesNoFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("company"); // DEFAULT COMPANY
        QTest::newRow("unknown family") << QStringList{QStringLiteral("--familia"), QStringLiteral("999")}
                                        << 1 << "Família de Rendimento não encontrada no Sistema!"
                                        << "1";
        QTest::newRow("unknown qualification")
            << QStringList{QStringLiteral("--habilitacao"), QStringLiteral("999")} << 1
            << "Habilitação não encontrada!"
            << "1";
        QTest::newRow("reversed deboning period")
            << QStringList{QStringLiteral("--desossa"),
                           QStringLiteral("10/03/2024 06:00:01:10/03/2024 06:00:00")}
            << 1 << "Data Final maior do que a data Inicial !"
            << "1";
        QTest::newRow("line of another company")
            << QStringList{QStringLiteral("--linha"), QStringLiteral("6")} << 1
            << "A linha de produção 6 não existe"
            << "1";
        QTest::newRow("bad date") << QStringList{QStringLiteral("--abate"), QStringLiteral("2024-03-10")} << 1
                                  << "Data inválida em abate"
                                  << "1";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--linhas"), QStringLiteral("1")} << 2
                                        << "Opção desconhecida: linhas"
                                        << "1";

        // Another plant's report, never silently.
        QTest::newRow("company without a right")
            << QStringList{QStringLiteral("--company"), QStringLiteral("3")} << 1
            << "O usuário não tem acesso à empresa 3"
            << "1";
        QTest::newRow("no such company") << QStringList{QStringLiteral("--company"), QStringLiteral("99999")}
                                         << 1 << "A empresa 99999 não existe"
                                         << "1";
        QTest::newRow("negative company") << QStringList{QStringLiteral("--company"), QStringLiteral("-1")}
                                          << 1 << "A empresa -1 não existe"
                                          << "1";
        QTest::newRow("default company not a number")
            << QStringList() << 1 << "não é um código de empresa: \"1; DROP TABLE X\""
            << "1; DROP TABLE X";
        QTest::newRow("default company with a decimal point")
            << QStringList() << 1 << "não é um código de empresa: \"1.5\""
            << "1.5";
        QTest::newRow("default company without a right")
            << QStringList() << 1 << "O usuário não tem acesso à empresa 3"
            << "3";
    }

    void hostRefusesBadRequestsAndLeavesNoFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, company);
        WindowFixture plant;
        plant.create(1, 20);
        const QString pdf = plant.dir.filePath(QStringLiteral("mapa.pdf"));
        const Run run = runHost(plant, QStringList{QStringLiteral("--out"), pdf} + arguments, company);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QDir(plant.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList());
    }

    void hostRefusesOutputsOverInputs_data()
    {
        QTest::addColumn<QStringList>("arguments"); // {dir} stands for the plant's folder
        QTest::addColumn<QString>("message");
        const QString out = QStringLiteral("--out");
        QTest::newRow("--out is the database")
            << QStringList{out, QStringLiteral("{dir}/demo.db")} << "é o banco de dados da conexão";
        QTest::newRow("--csv is the database, spelt otherwise")
            << QStringList{QStringLiteral("--csv"), QStringLiteral("{dir}/./sub/../demo.db")}
            << "é o banco de dados da conexão";
        QTest::newRow("--out is the connection file")
            << QStringList{out, QStringLiteral("{dir}/connection.txt")} << "é o arquivo de conexão";
        QTest::newRow("--out and --csv name one file")
            << QStringList{out, QStringLiteral("{dir}/mapa.pdf"), QStringLiteral("--csv"),
                           QStringLiteral("{dir}/mapa.pdf")}
            << "As saídas --out e --csv apontam para o mesmo arquivo";
        QTest::newRow("--xlsx and --json name one file")
            << QStringList{QStringLiteral("--xlsx"), QStringLiteral("{dir}/mapa"), QStringLiteral("--json"),
                           QStringLiteral("{dir}/sub/../mapa")}
            << "As saídas --xlsx e --json apontam para o mesmo arquivo";
    }

    // Refused before anything is read or written: the database and the folder stay as they were.
    void hostRefusesOutputsOverInputs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        WindowFixture plant;
        plant.create(1, 20);
        QVERIFY(QDir(plant.dir.path()).mkdir(QStringLiteral("sub")));
        QFile database(plant.path);
        QVERIFY(database.open(QIODevice::ReadOnly));
        const QByteArray before = database.readAll();
        database.close();
        arguments.replaceInStrings(QStringLiteral("{dir}"), plant.dir.path());
        const Run run = runHost(plant, arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(database.open(QIODevice::ReadOnly));
        QVERIFY(database.readAll() == before);
        QCOMPARE(QDir(plant.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("connection.txt"), QStringLiteral("demo.db")}));
    }

    void failedBatchReplacesNothing_data()
    {
        QTest::addColumn<QString>("csv"); // the third output, which fails; {dir} is the plant's folder
        QTest::newRow("folder missing") << QStringLiteral("{dir}/falta/mapa.csv");
#ifndef Q_OS_WIN
        QTest::newRow("device without room") << QStringLiteral("/dev/full");
#endif
    }

    // Four outputs over an older set, the third failing: none of the new files replaces an old one,
    // nothing is left aside, and the message says so. With every output possible, all are replaced.
    void failedBatchReplacesNothing()
    {
        QFETCH(QString, csv);
        WindowFixture plant;
        plant.create(1, 20);
        const QDir dir(plant.dir.path());
        const QStringList names{QStringLiteral("mapa.pdf"), QStringLiteral("mapa.xlsx"),
                                QStringLiteral("mapa.json"), QStringLiteral("mapa.csv")};
        for (const QString &name : names) {
            QFile old(dir.filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("antigo " + name.toUtf8());
        }
        const auto arguments = [&](const QString &csvPath) {
            return QStringList{
                QStringLiteral("--out"),  dir.filePath(names[0]),  QStringLiteral("--xlsx"),
                dir.filePath(names[1]),   QStringLiteral("--csv"), csvPath,
                QStringLiteral("--json"), dir.filePath(names[2]),  QStringLiteral("--sem-abate")};
        };
        const Run failed =
            runHost(plant, arguments(QString(csv).replace(QStringLiteral("{dir}"), dir.path())));
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(QStringLiteral("Nenhum dos 4 arquivos pedidos foi gravado")),
                 qPrintable(failed.err));
        QVERIFY2(!failed.err.contains(QStringLiteral(".parcial")), qPrintable(failed.err));
        QVERIFY(failed.out.isEmpty());
        const QStringList before = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            QFile old(dir.filePath(name));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), "antigo " + name.toUtf8());
        }
        QCOMPARE(before, (QStringList{QStringLiteral("connection.txt"), QStringLiteral("demo.db"), names[3],
                                      names[2], names[0], names[1]}));

        const Run done = runHost(plant, arguments(dir.filePath(names[3])));
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QCOMPARE(done.out.trimmed().split(QLatin1Char('\n')).size(), 4);
        for (const QString &name : names) {
            QFile written(dir.filePath(name));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY2(!written.readAll().startsWith("antigo"), qPrintable(name));
        }
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), before);
    }
};

QTEST_MAIN(tst_PdfBatch)
#include "tst_pdfbatch.moc"
