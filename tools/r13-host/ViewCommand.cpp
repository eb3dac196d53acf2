// r13-host view FILE
//
// Opens a report file saved from the preview (Imprime, "Arquivo de relatório") in the same
// preview window, page for page as it was saved. Needs neither the database nor the library:
// the viewer is built into this program.
#include "Commands.h"
#include "framework/U_Preview7.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <new>

namespace r13::host {

// Returns 2 for wrong usage, 1 when the file cannot be loaded, and 0 after the help or once the
// preview call returns. The pages are loaded before any application object exists, so a load
// failure ends on stderr without starting the GUI.
int runView(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Abre na visualização um relatório salvo em arquivo (.r13) pela impressão."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo de relatório a abrir"));
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    // parse() only records --help, so it is answered here, before the file count is checked;
    // otherwise asking for help without a file would be an error.
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << QStringLiteral("Informe um arquivo de relatório: r13-host view ARQUIVO\n");
        return 2;
    }
    std::shared_ptr<reporting::PageSet> pages;
    auto integrity = reporting::PageArchive::Integrity::Checked;
    try {
        pages = reporting::PageArchive::load(parser.positionalArguments().constFirst(), &integrity);
    } catch (const reporting::ReportError &error) {
        err << error.message() << '\n';
        // The bad_alloc handler must stay ahead of the std::exception one, its base class, or it
        // would never be reached.
        return 1;
    } catch (const std::bad_alloc &) {
        err << QStringLiteral("Não há memória suficiente para abrir o arquivo.\n");
        return 1;
    } catch (const std::exception &error) {
        err << QStringLiteral("Não foi possível abrir o arquivo: %1\n").arg(QString::fromUtf8(error.what()));
        return 1;
    }
    const QString note = reporting::PageArchive::integrityNote(integrity);
    if (!note.isEmpty())
        err << QStringLiteral("Aviso: ") << note << '\n';
    // The stream is buffered, so without this the warning could stay unseen until the function
    // returns.
    err.flush();
    // QApplication keeps references to argc and argv, so they are declared first and outlive it.
    int argc = 1;
    char name[] = "r13-host";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // Widgets need a living QApplication: declared after it, the preview is also destroyed before
    // it.
    framework::TCF_Preview7 preview;
    preview.setArchiveNote(note);
    preview.ShowPages(std::move(pages));
    return 0;
}

} // namespace r13::host
