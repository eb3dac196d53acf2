#include "host/PdfRequest.h"

#include "host/Library.h"
#include "report/window/DeboningMapFilters.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <stdexcept>

namespace r13::host {

namespace {

// While it lives, messages are kept instead of shown: nobody is there to answer them.
class MessageRecorder {
public:
    MessageRecorder()
        : m_previous(ui::setMessageHandler([this](ui::MessageKind kind, const QString &text) {
              if (kind != ui::MessageKind::Information || !text.isEmpty())
                  m_texts << text;
          }))
    {
    }
    ~MessageRecorder() { ui::setMessageHandler(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    const QStringList &texts() const { return m_texts; }

private:
    QStringList m_texts;
    ui::MessageHandler m_previous;
};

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
    library.session();
    const ExtraOutputs extra(QString::fromLocal8Bit(optionsText));
    if (outPath.trimmed().isEmpty() && !extra.any())
        fail(QStringLiteral("Informe o arquivo PDF a gerar."));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        fail(
            QStringLiteral("O programa hospedeiro não oferece janelas (não há QApplication); o relatório não "
                           "pode ser gerado."));
    const report::DeboningMapFilters filters = report::DeboningMapFilters::parse(extra.filters);

    ui::Application &application = library.application();
    const QPointer<report::TF_RMapeamentoDesossaV6> window =
        new report::TF_RMapeamentoDesossaV6(application.ownerWindow());
    application.track(window);
    const struct Disposer {
        QPointer<report::TF_RMapeamentoDesossaV6> window;
        ~Disposer() { delete window.data(); }
    } disposer{window};

    const MessageRecorder messages;
    try {
        window->FormShow(window);
        filters.applyTo(*window);
        // Whatever the window would have told the user stops the batch: an unknown
        // qualification would otherwise print every qualification without a word.
        if (!messages.texts().isEmpty())
            fail(messages.texts().join(QLatin1Char('\n')));
        if (!outPath.trimmed().isEmpty())
            window->printToPdf(outPath);
        if (!extra.xlsx.isEmpty())
            window->exportSpreadsheet(extra.xlsx);
        if (!extra.csv.isEmpty())
            window->exportCsv(extra.csv);
        if (!extra.json.isEmpty())
            window->exportTraceability(extra.json);
    } catch (const ui::EAbort &) {
        fail(messages.texts().isEmpty() ? QStringLiteral("O relatório não foi gerado.")
                                        : messages.texts().join(QLatin1Char('\n')));
    }
}

} // namespace r13::host
