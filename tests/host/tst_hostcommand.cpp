// r13-host: what a person at the command line sees when asking for help or when something is wrong.
#include "session/SessionFixture.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace r13;

// Starts the host program as a child process and judges it from outside, by its exit code, its
// standard output and its standard error. initTestCase first fills a temporary folder with the
// files that later cases name on the command line. Each slot ending in _data builds a table, and
// Qt Test then calls the slot of the same name without that ending once per row. Bad arguments are
// expected to end in exit code 2, and in the run cases a file, library or connection that fails in
// use ends in 1. The password case chains two commands: demo-db writes a plant, and pdf then
// reports on it.
class tst_HostCommand : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that the database is made inside initTestCase, where a failure can be
    // reported, and not while the test object is constructed.
    std::unique_ptr<test::SessionDatabase> database;
    // The folder and all that the cases write into it are removed when the test object is
    // destroyed, so no case deletes its own files.
    QTemporaryDir files;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the test functions, so none of them runs with
        // half of the files in place.
        QVERIFY(files.isValid());
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        // Turns "SERVER NAME=x" into "SERVER NAME = x", a text the library refuses to connect
        // with. The "connection refused" row of run_data passes this file as @FILE. The QFile
        // closes at the end of this function, so the text is on disk before a child process reads
        // it.
        QFile spaced(files.filePath(QStringLiteral("spaced.txt")));
        QVERIFY(spaced.open(QIODevice::WriteOnly));
        spaced.write(database->connectionText().replace("SERVER NAME=", "SERVER NAME = "));
        // The file has to exist and hold something that cannot be loaded: the "not a library" row
        // must get past the check for a missing file and fail in the loading itself.
        QFile notLibrary(files.filePath(QStringLiteral("libnot.so")));
        QVERIFY(notLibrary.open(QIODevice::WriteOnly));
        notLibrary.write("not a library");
#ifndef Q_OS_WIN
        // Help texts name the program as it was called, not as it was built.
        QVERIFY(QFile::link(QStringLiteral(R13_HOST_PROGRAM), files.filePath(QStringLiteral("anfitriao"))));
#endif
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even after a failed initTestCase; resetting a pointer that was never
        // filled does nothing.
        database.reset();
    }

    void help_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        // Looked for anywhere in the output, not on a given line. That is why one command can have
        // several rows, such as "pdf -h" with --out and "pdf --help, password" with R13_PASSWORD.
        QTest::addColumn<QString>("mentions");
        const QString host = QStringLiteral(R13_HOST_PROGRAM);
        // The file name with its extension, if it has one, since the usage line is expected to
        // repeat the name exactly as the program was called.
        const QString name = QFileInfo(host).fileName();
        QTest::newRow("--help") << host << QStringList{QStringLiteral("--help")}
                                << name + QStringLiteral(" <command> [options]") << QStringLiteral("demo-db");
        QTest::newRow("-h") << host << QStringList{QStringLiteral("-h")}
                            << name + QStringLiteral(" <command> [options]") << QStringLiteral("pdf");
        QTest::newRow("demo-db --help")
            << host << QStringList{QStringLiteral("demo-db"), QStringLiteral("--help")}
            << name + QStringLiteral(" demo-db [options] ARQUIVO") << QStringLiteral("--carcasses-per-day");
        QTest::newRow("run --help") << host << QStringList{QStringLiteral("run"), QStringLiteral("--help")}
                                    << name + QStringLiteral(" run [options]")
                                    << QStringLiteral("--modeless");
        QTest::newRow("pdf -h") << host << QStringList{QStringLiteral("pdf"), QStringLiteral("-h")}
                                << name + QStringLiteral(" pdf [options]") << QStringLiteral("--out");
        // Where the passwords go instead of the command line.
        QTest::newRow("pdf --help, password")
            << host << QStringList{QStringLiteral("pdf"), QStringLiteral("--help")}
            << name + QStringLiteral(" pdf [options]") << QStringLiteral("R13_PASSWORD");
        QTest::newRow("run --help, password")
            << host << QStringList{QStringLiteral("run"), QStringLiteral("--help")}
            << name + QStringLiteral(" run [options]") << QStringLiteral("R13_PASSWORD");
        QTest::newRow("demo-db --help, password files")
            << host << QStringList{QStringLiteral("demo-db"), QStringLiteral("--help")}
            << name + QStringLiteral(" demo-db [options] ARQUIVO") << QStringLiteral("--role-password-file");
#ifndef Q_OS_WIN
        // Runs the link made in initTestCase, so both stand under the same platform condition. A
        // program that followed the link to its own file would print the built name and fail this
        // row.
        QTest::newRow("called by another name")
            << files.filePath(QStringLiteral("anfitriao"))
            << QStringList{QStringLiteral("pdf"), QStringLiteral("--help")}
            << QStringLiteral("anfitriao pdf [options]") << QStringLiteral("--connection");
#endif
    }

    // Help goes to the standard output and ends well; its first line shows how to call.
    void help()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QFETCH(QString, mentions);
        QProcess host;
        host.start(program, arguments);
        // Also the place where a program that could not be started shows up, because start()
        // itself returns nothing. The limit is in milliseconds, so two minutes.
        QVERIFY(host.waitForFinished(120000));
        // Lines end in CR LF on Windows.
        const QString output = QString::fromLocal8Bit(host.readAllStandardOutput()).remove(QLatin1Char('\r'));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        // Comes before the exit code, which means something only when the process ended normally
        // and did not crash.
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // section() from 0 to 0 gives the text before the first line feed, for instance "Usage: "
        // followed by "anfitriao pdf [options]". With the carriage return left in, the comparison
        // would fail on Windows.
        QCOMPARE(output.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Usage: ") + firstLine);
        QVERIFY2(output.contains(mentions), qPrintable(output));
    }

    void unknownCommandShowsUsage()
    {
        QProcess host;
        // An option in the place of the command is taken as the command's name, so --ajuda is
        // reported as an unknown command. The message has to come first on the standard error,
        // with the usage somewhere after it.
        host.start(QStringLiteral(R13_HOST_PROGRAM), {QStringLiteral("--ajuda")});
        QVERIFY(host.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitCode(), 2);
        QVERIFY2(errors.startsWith(QStringLiteral("Comando desconhecido: --ajuda")), qPrintable(errors));
        const QString usage = QStringLiteral("Usage: %1 <command> [options]")
                                  .arg(QFileInfo(QStringLiteral(R13_HOST_PROGRAM)).fileName());
        QVERIFY2(errors.contains(usage), qPrintable(errors));
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString library = QStringLiteral(R13_LIBRARY_PATH);
        // The leading @ tells the host to read the connection text from the named file instead of
        // taking the argument itself as the text.
        const QString spaced = QLatin1Char('@') + files.filePath(QStringLiteral("spaced.txt"));
        QTest::newRow("no connection") << QStringList{} << 2 << QStringLiteral("Informe o texto de conexão");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--modo")}
            << 2 << QStringLiteral("modo");
        // X=1 only fills the connection here and in the rows like it, so that the run does not end
        // at the "no connection" message before it reaches the fault the row is about.
        QTest::newRow("modal and modeless")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--modal"),
                           QStringLiteral("--modeless")}
            << 2 << QStringLiteral("não os dois");
        QTest::newRow("company not a number")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--company"),
                           QStringLiteral("sete")}
            << 2 << QStringLiteral("Valor inválido para --company: sete");
        // Nothing creates none.txt. The command line itself is well formed, so the expected code
        // is 1 and not 2.
        QTest::newRow("unreadable @FILE")
            << QStringList{QStringLiteral("--connection"),
                           QLatin1Char('@') + files.filePath(QStringLiteral("none.txt"))}
            << 1 << QStringLiteral("Não foi possível ler o arquivo de conexão");
        QTest::newRow("missing library")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           files.filePath(QStringLiteral("none.so"))}
            << 1 << QStringLiteral("Biblioteca não encontrada");
        QTest::newRow("not a library")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           files.filePath(QStringLiteral("libnot.so"))}
            << 1 << QStringLiteral("Não foi possível carregar a biblioteca");
        // The message must list all five exports in this order, so a change to the list the host
        // looks up has to be repeated here.
        QTest::newRow("library without the exports")
            << QStringList{QStringLiteral("--connection"), QStringLiteral("X=1"), QStringLiteral("--library"),
                           QStringLiteral(R13_OTHER_LIBRARY)}
            << 1
            << QStringLiteral(
                   "não exporta DBSyncXE, SetEmpresa, Ex_F_RMapeamentoDesossaV6, LibExit, R13LastError");
        // The one row with the real library: it gets as far as calling DBSyncXE. Just the prefix
        // is compared, as the reason after it comes from the library.
        QTest::newRow("connection refused")
            << QStringList{QStringLiteral("--connection"), spaced, QStringLiteral("--library"), library} << 1
            << QStringLiteral("Erro em DBSyncXE: ");
    }

    void run()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess host;
        host.start(QStringLiteral(R13_HOST_PROGRAM), QStringList{QStringLiteral("run")} + arguments);
        QVERIFY(host.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        // Checked before the exit code so that a failing row prints what the host said and not
        // merely two different numbers.
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(host.exitCode(), exitCode);
    }

    // demo-db takes its passwords from files, pdf the user's from R13_PASSWORD: a plant made and
    // reported on with no password on any command line, and none printed.
    void passwordsStayOffTheCommandLine()
    {
        // The characters are chosen to be awkward: an accent that depends on the encoding, a
        // blank, and a semicolon and an equals sign, the latter also the separator in connection
        // texts. The role's password adds double quotes.
        const QString user = QStringLiteral("senha do usuário ;=x");
        const QString role = QStringLiteral("papel \"secreto\"");
        QFile userFile(files.filePath(QStringLiteral("usuario.txt")));
        QVERIFY(userFile.open(QIODevice::WriteOnly));
        // Just the first line is the password, without its CR LF. Were the \r or the second line
        // kept, the plant would get another password than the one pdf receives in R13_PASSWORD,
        // and pdf would fail below. The role's file has no line end at all, which must work too.
        userFile.write((user + QStringLiteral("\r\nresto ignorado\n")).toLocal8Bit());
        // Closing writes out what QFile still buffers; the child process would otherwise read an
        // empty or partial file.
        userFile.close();
        QFile roleFile(files.filePath(QStringLiteral("papel.txt")));
        QVERIFY(roleFile.open(QIODevice::WriteOnly));
        roleFile.write(role.toLocal8Bit());
        roleFile.close();
        const QString plant = files.filePath(QStringLiteral("senhas.db"));
        QProcess demo;
        demo.start(QStringLiteral(R13_HOST_PROGRAM),
                   {QStringLiteral("demo-db"), plant, QStringLiteral("--days"), QStringLiteral("1"),
                    QStringLiteral("--carcasses-per-day"), QStringLiteral("5"), QStringLiteral("--force"),
                    QStringLiteral("--password-file"), userFile.fileName(),
                    QStringLiteral("--role-password-file"), roleFile.fileName()});
        QVERIFY(demo.waitForFinished(120000));
        const QString demoOut = QString::fromLocal8Bit(demo.readAllStandardOutput());
        QVERIFY2(demo.exitCode() == 0, qPrintable(QString::fromLocal8Bit(demo.readAllStandardError())));
        // Searches for the part before the semicolon, so a password printed cut off or with its
        // last characters escaped is found as well.
        QVERIFY2(!demoOut.contains(QStringLiteral("senha do usuário")), qPrintable(demoOut));

        QFile connection(files.filePath(QStringLiteral("sem-senha.txt")));
        QVERIFY(connection.open(QIODevice::WriteOnly));
        // A wrong PASSWORD line: the variable's value comes first and counts.
        connection.write(
            QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=DEMO\nPASSWORD=errada\nDEFAULT COMPANY=1\n")
                .arg(plant)
                .toLocal8Bit());
        connection.close();
        QProcess pdf;
        // Starts from a copy of this process's environment because setProcessEnvironment replaces
        // the child's whole environment; with the three variables alone it would lose the search
        // paths it may need.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R13_PASSWORD"), user);
        environment.insert(QStringLiteral("R13_ROLE_PASSWORD"), role);
        // Lets the child run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        pdf.setProcessEnvironment(environment);
        const QString csv = files.filePath(QStringLiteral("senhas.csv"));
        pdf.start(QStringLiteral(R13_HOST_PROGRAM),
                  {QStringLiteral("pdf"), QStringLiteral("--connection"),
                   QLatin1Char('@') + connection.fileName(), QStringLiteral("--csv"), csv,
                   QStringLiteral("--library"), QStringLiteral(R13_LIBRARY_PATH)});
        QVERIFY(pdf.waitForFinished(120000));
        QVERIFY2(pdf.exitCode() == 0, qPrintable(QString::fromLocal8Bit(pdf.readAllStandardError())));
        QVERIFY(QFile::exists(csv));
    }

    void demoDbRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString empty = files.filePath(QStringLiteral("vazio.txt"));
        // Opening for writing creates the file with no bytes in it, and the temporary QFile closes
        // it at once. Two rows use it. In the first, the clash of the two options must be reported
        // although the file is empty too.
        QFile(empty).open(QIODevice::WriteOnly);
        QTest::newRow("password and its file")
            << QStringList{QStringLiteral("--password"), QStringLiteral("x"),
                           QStringLiteral("--password-file"), empty}
            << QStringLiteral("Use --password ou --password-file, não os dois.");
        QTest::newRow("no such file") << QStringList{QStringLiteral("--role-password-file"),
                                                     files.filePath(QStringLiteral("nenhum.txt"))}
                                      << QStringLiteral("Não foi possível ler o arquivo de senha");
        QTest::newRow("empty file") << QStringList{QStringLiteral("--password-file"), empty}
                                    << QStringLiteral("não tem a senha na primeira linha");
    }

    void demoDbRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString plant = files.filePath(QStringLiteral("recusado.db"));
        QProcess host;
        host.start(QStringLiteral(R13_HOST_PROGRAM),
                   QStringList{QStringLiteral("demo-db"), plant} + arguments);
        QVERIFY(host.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // A password file that cannot be read counts as a wrong argument here and gives 2, whereas
        // run gives 1 for an unreadable connection file.
        QCOMPARE(host.exitCode(), 2);
        // The refusal has to come before the plant's file is created. The rows share this path, so
        // a file left by one would also fail the next.
        QVERIFY(!QFile::exists(plant));
    }
};

QTEST_MAIN(tst_HostCommand)
#include "tst_hostcommand.moc"
