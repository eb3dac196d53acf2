// r13-host run --connection TEXT|@FILE [--company N] [--modal|--modeless] [--library PATH]
//
// Loads the report library by file name and calls its exports in the plant host's order:
// DBSyncXE, SetEmpresa (with --company), Ex_F_RMapeamentoDesossaV6, LibExit; then unloads it.
// Like the plant's host it does not link the library, and it creates no Qt application object of
// its own: the library brings its own when the host has none.
#include "Commands.h"
#include "HostLibrary.h"
#include "Secrets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <optional>

namespace r13::host {

namespace {

struct RunOptions {
    QByteArray connectionText; // in the system's 8-bit encoding, as the library expects it
    std::optional<double> company;
    bool modal = true;
    QString library;
};

std::optional<double> companyArgument(QString text)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Parses the options into `options`; returns an exit code when the run must stop here.
std::optional<int> parseOptions(const QStringList &arguments, RunOptions &options, QTextStream &out,
                                QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Carrega a biblioteca do relatório R13 como o sistema "
                                                    "hospedeiro e abre o relatório."));
    parser.addHelpOption();
    const QCommandLineOption connection(QStringLiteral("connection"), connectionOptionHelp(),
                                        QStringLiteral("TEXTO|@ARQUIVO"));
    const QCommandLineOption company(
        QStringLiteral("company"), QStringLiteral("empresa a selecionar (SetEmpresa)"), QStringLiteral("N"));
    const QCommandLineOption modal(QStringLiteral("modal"), QStringLiteral("janela modal (padrão)"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("janela não modal; espera até ela ser fechada"));
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("arquivo da biblioteca (padrão: libr13.so ao lado do r13-host)"),
        QStringLiteral("CAMINHO"));
    parser.addOptions({connection, company, modal, modeless, library});
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << commandHelpText(parser, arguments.constFirst());
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "Argumento inesperado: " << parser.positionalArguments().constFirst() << '\n';
        return 2;
    }
    if (!parser.isSet(connection) || parser.value(connection).isEmpty()) {
        err << QStringLiteral(
            "Informe o texto de conexão com --connection TEXTO ou --connection @ARQUIVO.\n");
        return 2;
    }
    if (parser.isSet(modal) && parser.isSet(modeless)) {
        err << QStringLiteral("Use --modal ou --modeless, não os dois.\n");
        return 2;
    }
    options.modal = !parser.isSet(modeless);

    const std::optional<QByteArray> connectionText = readConnectionText(parser.value(connection), err);
    if (!connectionText)
        return 1;
    options.connectionText = *connectionText;

    if (parser.isSet(company)) {
        options.company = companyArgument(parser.value(company));
        if (!options.company) {
            err << QStringLiteral("Valor inválido para --company: ") << parser.value(company)
                << QStringLiteral(" (use um número)\n");
            return 2;
        }
    }
    options.library = parser.isSet(library) ? parser.value(library) : HostLibrary::defaultPath();
    return std::nullopt;
}

// A modeless report lives in the host's event loop, as the plant's host keeps pumping its
// thread's messages: run the library's application object until no window is visible.
void waitForWindowsToClose()
{
    if (!QCoreApplication::instance())
        return;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (const QWindow *window : windows)
            if (window->isVisible())
                return;
        QCoreApplication::quit();
    });
    poll.start(200);
    QCoreApplication::exec();
}

} // namespace

int runHost(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    RunOptions options;
    if (const std::optional<int> stop = parseOptions(arguments, options, out, err))
        return *stop;

    HostLibrary library;
    if (!library.load(options.library)) {
        err << library.errorText() << '\n';
        return 1;
    }
    const auto failed = [&](const char *call) {
        err << "Erro em " << call << ": " << library.lastError() << '\n';
        err.flush();
        return 1;
    };

    int result = 0;
    if (library.DBSyncXE(nullptr, nullptr, options.connectionText.constData()) != 0)
        result = failed("DBSyncXE");
    else if (options.company && library.SetEmpresa(*options.company) != 0)
        result = failed("SetEmpresa");
    else if (library.Ex_F_RMapeamentoDesossaV6(nullptr, options.modal ? 1 : 0) != 0)
        result = failed("Ex_F_RMapeamentoDesossaV6");
    else if (!options.modal)
        waitForWindowsToClose();
    if (library.LibExit() != 0)
        result = failed("LibExit");
    return result;
}

} // namespace r13::host
