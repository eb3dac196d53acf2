#include "host/PdfRequest.h"

#include "host/Library.h"
#include "report/request/DeboningMapFilters.h"
#include "report/request/DeboningMapRun.h"
#include "report/request/RequestFilters.h"
#include "reporting/output/StagedFiles.h"
#include "session/U_Global_Library.h"
#include "ui/Abort.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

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

struct Output {
    QString target;
    std::function<void(const QString &path)> write;
};

// Every output goes aside first and replaces its old file only once all are complete: a failure
// half-way leaves the old set as it was, not new files beside old ones. What cannot wait aside (a
// pipe) comes last, after the others are complete.
void writeAllOrNone(std::vector<Output> &outputs)
{
    std::stable_partition(outputs.begin(), outputs.end(), [](const Output &output) {
        return !reporting::StagedFiles::isDirect(output.target);
    });
    reporting::StagedFiles staged;
    try {
        for (const Output &output : outputs)
            output.write(staged.stage(output.target));
    } catch (const ui::EAbort &) {
        throw;
    } catch (const std::exception &error) {
        QString message = staged.inTargetTerms(QString::fromUtf8(error.what()));
        if (outputs.size() > 1)
            message +=
                QStringLiteral("\nNenhum dos %1 arquivos pedidos foi gravado: os que já existiam ficaram "
                               "como estavam.")
                    .arg(outputs.size());
        fail(message);
    }
    staged.commit();
}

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
    std::vector<Output> outputs;
    if (!outPath.trimmed().isEmpty())
        outputs.push_back({outPath, [&run](const QString &path) { run.writePdf(path); }});
    if (!extra.xlsx.isEmpty())
        outputs.push_back({extra.xlsx, [&run](const QString &path) { run.writeSpreadsheet(path); }});
    if (!extra.csv.isEmpty())
        outputs.push_back({extra.csv, [&run](const QString &path) { run.writeCsv(path); }});
    if (!extra.json.isEmpty())
        outputs.push_back({extra.json, [&run](const QString &path) { run.writeTraceability(path); }});
    writeAllOrNone(outputs);
}

} // namespace r13::host
