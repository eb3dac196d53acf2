// r13-host pdf --connection TEXT|@FILE --out FILE [--xlsx FILE] [--csv FILE] [--json FILE] [filters...]
//              [--company N] [--library PATH]
//
// Batch output: loads the report library like `run` does, connects (DBSyncXE), selects the
// company (SetEmpresa, with --company), and has the library render the report for the given
// filters to a PDF file without a window (R13RenderPdf). Unset filters keep the window's defaults.
#include "Commands.h"
#include "HostLibrary.h"
#include "OutputPaths.h"
#include "Secrets.h"
#include "db/EmbeddedDatabase.h"
#include "host/ConnectionText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace r13::host {

namespace {

using RenderPdfFunction = int(R13_CALL *)(const char *, const char *);

struct Filter {
    const char *name;      // option of this command, and the name the library reads
    const char *valueName; // nullptr for a switch
    const char *description;
};

const Filter kFilters[] = {
    {"linha", "ID", "linha de produção (ID_LINHA_PRODUCAO; padrão: a primeira da lista)"},
    {"abate", "DE[:ATE]", "datas do abate, dd/mm/aaaa (padrão: hoje)"},
    {"sem-abate", nullptr, "sem filtro de data do abate"},
    {"desossa", "DE:ATE", "entrada na desossa, dd/mm/aaaa hh:mm:ss (padrão: sem filtro)"},
    {"ops", "12,15", "ordens de produção"},
    {"familia", "CODIGO", "família de rendimento"},
    {"habilitacao", "CODIGO", "habilitação"},
    {"sem-sequestro", nullptr, "não imprime carcaças em câmaras de sequestro"},
    {"sem-peso", nullptr, "sem a coluna de peso"},
    {"sem-horario", nullptr, "sem a coluna de horário"},
    {"sem-legenda", nullptr, "sem o quadro legenda"},
};

// Files besides the PDF; the library gets their absolute paths as option lines.
const Filter kOutputs[] = {
    {"xlsx", "ARQUIVO", "grava também as linhas do relatório e a legenda numa planilha .xlsx"},
    {"csv", "ARQUIVO",
     "grava também as linhas do relatório num arquivo CSV (;); uma planilha abre no máximo 1.048.576 "
     "linhas de um CSV e descarta as demais sem aviso: para mais, use --xlsx, que continua em novas abas"},
    {"json", "ARQUIVO", "grava também os quartos como registros de rastreabilidade (JSON)"},
};

// What one run hands the library, read from the command line.
struct PdfJob {
    QByteArray connectionText;
    QList<NamedPath> outputs; // as the options name them, --out first
    std::optional<double> company;
    QStringList options; // the library's option lines
    QString pdf;         // absolute path; empty without --out
    QStringList written; // every file written, listed when the run succeeds
    QString library;
};

// A command-line failure or --help: the exit code to return.
struct Exit {
    int code;
};

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Gera o relatório R13 num arquivo PDF, sem abrir janelas."));
    parser.addHelpOption();
    parser.addOptions(
        {QCommandLineOption(QStringLiteral("connection"), connectionOptionHelp(),
                            QStringLiteral("TEXTO|@ARQUIVO")),
         QCommandLineOption(QStringLiteral("out"), QStringLiteral("arquivo PDF a gerar"),
                            QStringLiteral("ARQUIVO")),
         QCommandLineOption(QStringLiteral("company"), QStringLiteral("empresa a selecionar (SetEmpresa)"),
                            QStringLiteral("N")),
         QCommandLineOption(QStringLiteral("library"),
                            QStringLiteral("arquivo da biblioteca (padrão: libr13.so ao lado do r13-host)"),
                            QStringLiteral("CAMINHO"))});
    for (const Filter &extraOutput : kOutputs)
        parser.addOption(QCommandLineOption(QString::fromLatin1(extraOutput.name),
                                            QString::fromUtf8(extraOutput.description),
                                            QString::fromLatin1(extraOutput.valueName)));
    for (const Filter &filter : kFilters) {
        parser.addOption(filter.valueName ? QCommandLineOption(QString::fromLatin1(filter.name),
                                                               QString::fromUtf8(filter.description),
                                                               QString::fromLatin1(filter.valueName))
                                          : QCommandLineOption(QString::fromLatin1(filter.name),
                                                               QString::fromUtf8(filter.description)));
    }
}

// Parses arguments; an Exit when they are wrong or ask for help.
std::optional<Exit> parse(QCommandLineParser &parser, const QStringList &arguments, QTextStream &out,
                          QTextStream &err)
{
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            err << QStringLiteral("Opção desconhecida: ") << unknown.constFirst() << QStringLiteral(" (veja ")
                << arguments.constFirst() << QStringLiteral(" --help)\n");
        else
            err << QStringLiteral("Opções inválidas: ") << parser.errorText() << QStringLiteral(" (veja ")
                << arguments.constFirst() << QStringLiteral(" --help)\n");
        return Exit{2};
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << commandHelpText(parser, arguments.constFirst());
        return Exit{0};
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << QStringLiteral("Argumento inesperado: ") << parser.positionalArguments().constFirst() << '\n';
        return Exit{2};
    }
    return std::nullopt;
}

// The connection and at least one output file are required.
bool hasRequiredOptions(const QCommandLineParser &parser, QTextStream &err)
{
    const QString connection = QStringLiteral("connection");
    const QString output = QStringLiteral("out");
    if (!parser.isSet(connection) || parser.value(connection).isEmpty()) {
        err << QStringLiteral(
            "Informe o texto de conexão com --connection TEXTO ou --connection @ARQUIVO.\n");
        return false;
    }
    bool anyOutput = false;
    for (const Filter &extra : kOutputs)
        anyOutput = anyOutput || parser.isSet(QString::fromLatin1(extra.name));
    if ((!parser.isSet(output) && !anyOutput) ||
        (parser.isSet(output) && parser.value(output).trimmed().isEmpty())) {
        err << QStringLiteral(
            "Informe o arquivo PDF a gerar com --out ARQUIVO (ou --xlsx, --csv, --json).\n");
        return false;
    }
    return true;
}

bool readCompany(const QCommandLineParser &parser, PdfJob &job, QTextStream &err)
{
    const QString company = QStringLiteral("company");
    if (!parser.isSet(company))
        return true;
    bool ok = false;
    const double value = QLocale::c().toDouble(parser.value(company).trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        err << QStringLiteral("Valor inválido para --company: ") << parser.value(company)
            << QStringLiteral(" (use um número)\n");
        return false;
    }
    job.company = value;
    return true;
}

// The library checks every value; here each option only becomes one of its lines.
bool readFilters(const QCommandLineParser &parser, PdfJob &job, QTextStream &err)
{
    for (const Filter &filter : kFilters) {
        const QString name = QString::fromLatin1(filter.name);
        if (!parser.isSet(name))
            continue;
        if (filter.valueName && parser.values(name).size() > 1) {
            err << QStringLiteral("A opção --") << name << QStringLiteral(" foi dada mais de uma vez.\n");
            return false;
        }
        const QString value = filter.valueName ? parser.value(name) : QString();
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            err << QStringLiteral("Valor inválido para --") << name << QStringLiteral(": quebra de linha.\n");
            return false;
        }
        job.options << (filter.valueName ? name + QLatin1Char('=') + value : name);
    }
    return true;
}

bool readOutputs(const QCommandLineParser &parser, PdfJob &job, QTextStream &err)
{
    for (const Filter &extra : kOutputs) {
        const QString name = QString::fromLatin1(extra.name);
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        if (parser.values(name).size() > 1 || value.trimmed().isEmpty() ||
            value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            err << QStringLiteral("Valor inválido para --") << name << QStringLiteral(".\n");
            return false;
        }
        job.written << QFileInfo(value).absoluteFilePath();
        job.options << name + QLatin1Char('=') + job.written.constLast();
        job.outputs << NamedPath{QStringLiteral("--") + name, job.written.constLast()};
    }
    const QString output = QStringLiteral("out");
    job.pdf = parser.isSet(output) ? QFileInfo(parser.value(output)).absoluteFilePath() : QString();
    if (!job.pdf.isEmpty()) {
        job.written.prepend(job.pdf);
        job.outputs.prepend(NamedPath{QStringLiteral("--out"), job.pdf});
    }
    return true;
}

// Refuses, before anything is read, outputs that would replace one another or the run's inputs:
// the connection file, then the database the connection text names.
bool outputsAreOwnFiles(const PdfJob &job, const QString &connectionOption, QTextStream &err)
{
    QList<NamedPath> inputs;
    if (connectionOption.startsWith(QLatin1Char('@')))
        inputs << NamedPath{QStringLiteral("o arquivo de conexão"), connectionOption.mid(1)};
    if (!job.connectionText.isNull()) {
        const db::ConnectionParams text = connectionTextParams(QString::fromLocal8Bit(job.connectionText));
        if (const auto database = db::embeddedDatabaseFile(text.value(QStringLiteral("SERVER NAME")));
            database && !database->trimmed().isEmpty())
            inputs << NamedPath{QStringLiteral("o banco de dados da conexão"), *database};
    }
    const std::optional<QString> conflict = outputConflict(job.outputs, inputs);
    if (conflict)
        err << *conflict << '\n';
    return !conflict;
}

// The job the arguments describe, or the exit code when there is none to run.
std::variant<PdfJob, Exit> readJob(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (const std::optional<Exit> exit = parse(parser, arguments, out, err))
        return *exit;
    PdfJob job;
    if (!hasRequiredOptions(parser, err) || !readCompany(parser, job, err) ||
        !readFilters(parser, job, err) || !readOutputs(parser, job, err))
        return Exit{2};
    const QString connection = parser.value(QStringLiteral("connection"));
    if (!outputsAreOwnFiles(job, connection, err))
        return Exit{2};
    const std::optional<QByteArray> connectionText = readConnectionText(connection, err);
    if (!connectionText)
        return Exit{1};
    job.connectionText = *connectionText;
    if (!outputsAreOwnFiles(job, connection, err))
        return Exit{2};
    const QString library = QStringLiteral("library");
    job.library = parser.isSet(library) ? parser.value(library) : HostLibrary::defaultPath();
    return job;
}

// Whether `path` names the file standard output writes to (/dev/stdout, /dev/fd/1, a file given
// both as --out and as the shell's redirection).
bool isStandardOutput(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    struct stat target {};
    struct stat standard {};
    return ::stat(QFile::encodeName(path).constData(), &target) == 0 &&
           ::fstat(STDOUT_FILENO, &standard) == 0 && target.st_dev == standard.st_dev &&
           target.st_ino == standard.st_ino;
#endif
}

// Loads the library, connects, selects the company, renders, and stops the library.
int render(const PdfJob &job, QTextStream &out, QTextStream &err)
{
    // Nothing is shown: the library's application object needs no display. Windows' own
    // platform needs none either, and Qt's offscreen one there has no fonts (every letter a box).
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    HostLibrary host;
    if (!host.load(job.library)) {
        err << host.errorText() << '\n';
        return 1;
    }
    const auto renderPdf = reinterpret_cast<RenderPdfFunction>(host.symbol("R13RenderPdf"));
    if (!renderPdf) {
        err << QStringLiteral("A biblioteca não exporta R13RenderPdf.\n");
        return 1;
    }
    const auto failed = [&](const char *call) {
        err << QStringLiteral("Erro em ") << call << QStringLiteral(": ") << host.lastError() << '\n';
        return 1;
    };
    int result = 0;
    if (host.DBSyncXE(nullptr, nullptr, job.connectionText.constData()) != 0)
        result = failed("DBSyncXE");
    else if (job.company && host.SetEmpresa(*job.company) != 0)
        result = failed("SetEmpresa");
    else if (renderPdf(job.options.join(QLatin1Char('\n')).toLocal8Bit().constData(),
                       QFile::encodeName(job.pdf).constData()) != 0)
        result = failed("R13RenderPdf");
    if (host.LibExit() != 0 && result == 0)
        result = failed("LibExit");
    if (result == 0) {
        // Behind the PDF in a pipe, the list would become part of the file.
        QTextStream &list = job.pdf.isEmpty() || !isStandardOutput(job.pdf) ? out : err;
        for (const QString &file : job.written)
            list << QDir::toNativeSeparators(file) << '\n';
    }
    return result;
}

} // namespace

int runPdf(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::variant<PdfJob, Exit> job = readJob(arguments, out, err);
    if (const Exit *exit = std::get_if<Exit>(&job))
        return exit->code;
    return render(std::get<PdfJob>(job), out, err);
}

} // namespace r13::host
