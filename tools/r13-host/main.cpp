// r13-host: loads the report library as the plant's host does, and carries the tools around it.
// Each subcommand lives in its own file and creates the application object it needs.
#include "Commands.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

struct Command {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

const Command kCommands[] = {
    {"demo-db", "cria um banco de dados de demonstração (frigorífico fictício)", r13::host::runDemoDb},
    {"run", "carrega a biblioteca do relatório como o sistema hospedeiro e abre o relatório",
     r13::host::runHost},
    {"pdf", "gera o relatório com os filtros dados direto num arquivo PDF", r13::host::runPdf},
    {"view", "abre na visualização um relatório salvo em arquivo (.r13)", r13::host::runView},
};

void usage(QTextStream &out, const QString &program)
{
    out << "Usage: " << program << " <command> [options]\n\nComandos:\n";
    for (const Command &command : kCommands)
        out << "  " << command.name << "  " << QString::fromUtf8(command.summary) << '\n';
    out << '\n' << program << " <command> --help mostra as opções de um comando.\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The name the person typed, as help texts show it.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("r13-host") : QFileInfo(arguments[0]).fileName();
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        usage(err, program);
        return 2;
    }
    if (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(out, program);
        return 0;
    }
    for (const Command &command : kCommands) {
        if (arguments[1] == QLatin1String(command.name)) {
            QStringList commandArguments = arguments.mid(1);
            commandArguments[0] = program + QLatin1Char(' ') + commandArguments[0];
            return command.run(commandArguments);
        }
    }
    err << "Comando desconhecido: " << arguments[1] << "\n\n";
    usage(err, program);
    return 2;
}
