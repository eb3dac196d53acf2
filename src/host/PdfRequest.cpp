#include "host/PdfRequest.h"

#include "host/Library.h"
#include "report/request/DeboningMapFilters.h"
#include "report/request/DeboningMapRun.h"
#include "report/request/RequestFilters.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QStringList>
#include <stdexcept>

namespace r13::host {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Files besides the PDF, asked for by lines "xlsx=PATH", "csv=PATH" and "json=PATH" of the
// options text; the other lines are the filters.
struct ExtraOutputs {
    QString xlsx, csv, json;
    QString filters;

    explicit ExtraOutputs(const QString &optionsText)
    {
        QStringList filterLines;
        for (const QString &line : optionsText.split(QLatin1Char('\n'))) {
            const int equals = line.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? QString() : line.left(equals).trimmed().toLower();
            QString *target = name == QLatin1String("xlsx")   ? &xlsx
                              : name == QLatin1String("csv")  ? &csv
                              : name == QLatin1String("json") ? &json
                                                              : nullptr;
            if (!target) {
                filterLines << line;
                continue;
            }
            *target = line.mid(equals + 1).trimmed();
            if (target->isEmpty())
                fail(QStringLiteral("A opção %1 precisa do nome do arquivo.").arg(name));
        }
        filters = filterLines.join(QLatin1Char('\n'));
    }
    bool any() const { return !xlsx.isEmpty() || !csv.isEmpty() || !json.isEmpty(); }
};

} // namespace

void renderPdf(Library &library, const QByteArray &optionsText, const QString &outPath)
{
    db::Connection &connection = library.session().DBXConnection;
    const ExtraOutputs extra(QString::fromLocal8Bit(optionsText));
    if (outPath.trimmed().isEmpty() && !extra.any())
        fail(QStringLiteral("Informe o arquivo PDF a gerar."));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        fail(
            QStringLiteral("O programa hospedeiro não oferece janelas (não há QApplication); o relatório não "
                           "pode ser gerado."));
    const report::DeboningMapFilters filters = report::DeboningMapFilters::parse(extra.filters);

    // No window: the options become the request's filters, checked as the window checks typed
    // codes (the first unknown one fails with the window's message), and every output prints that
    // one request.
    const report::RequestFilters request = filters.resolve(connection);
    report::RequestFields fields;
    const report::RelatorioParametros snapshot = report::prepareRequest(request, fields);
    report::DeboningMapRun run;
    run.open(connection, snapshot, request.codigoEmpresaLinha);
    if (!outPath.trimmed().isEmpty())
        run.writePdf(outPath);
    if (!extra.xlsx.isEmpty())
        run.writeSpreadsheet(extra.xlsx);
    if (!extra.csv.isEmpty())
        run.writeCsv(extra.csv);
    if (!extra.json.isEmpty())
        run.writeTraceability(extra.json);
}

} // namespace r13::host
