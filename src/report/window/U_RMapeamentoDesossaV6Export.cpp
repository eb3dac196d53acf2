// The deboning-map window's exports: its rows as printed to a spreadsheet or CSV file, and its
// carcasses as traceability records.
#include "framework/RequestProgress.h"
#include "report/export/SpreadsheetExport.h"
#include "report/layout/DeboningMapReport.h"
#include "report/request/DeboningMapRun.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "ui/EventGuard.h"
#include "ui/FileDialogs.h"
#include "ui/FileFolders.h"
#include "ui/Keys.h"
#include "ui/Palette.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QMenu>
#include <QToolButton>

namespace r13::report {

namespace {

enum ExportKind { Planilha, Csv, Rastreabilidade };

struct ExportChoice {
    const char *caption;
    const char *filter;
    const char *suffix;
    const char *note; // the menu item's tooltip; nullptr for none
};

// A spreadsheet opening a longer CSV drops the rest, "Total Geral" included, without a word.
const char *const kCsvNote =
    "Uma planilha abre no máximo 1.048.576 linhas de um CSV e descarta as demais sem aviso, o \"Total "
    "Geral\" inclusive. Para relatórios maiores (um ano de uma linha), use \"Exportar planilha "
    "(.xlsx)\", que continua em novas abas.";

const ExportChoice kChoices[] = {
    {"Exportar planilha (.xlsx)...", "Planilha do Excel (*.xlsx)", ".xlsx", nullptr},
    {"Exportar CSV...", "CSV separado por ponto e vírgula, até 1.048.576 linhas numa planilha (*.csv)",
     ".csv", kCsvNote},
    {"Exportar rastreabilidade (JSON)...", "Registros de rastreabilidade (*.json)", ".json", nullptr},
};

} // namespace

QMenu *TF_RMapeamentoDesossaV6::addMenuButton(QToolButton *&button, const QString &name,
                                              const QString &caption)
{
    button = new QToolButton(ToolBar1());
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    // Navy captions, like the tool bar's own buttons.
    ui::setPaletteColor(button, QPalette::ButtonText, ui::navy());
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    ui::startOnFirstItemFromKeyboard(menu);
    addToolBarItem(button);
    return menu;
}

void TF_RMapeamentoDesossaV6::setUpExportMenu()
{
    QMenu *menu = addMenuButton(m_exportar, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"));
    for (int kind = Planilha; kind <= Rastreabilidade; ++kind) {
        QAction *action = menu->addAction(QString::fromUtf8(kChoices[kind].caption));
        if (kChoices[kind].note) {
            action->setToolTip(QString::fromUtf8(kChoices[kind].note));
            action->setStatusTip(action->toolTip());
        }
        connect(action, &QAction::triggered, this,
                ui::guarded([this, action, kind] { exportClick(action, kind); }));
    }
    menu->setToolTipsVisible(true);
    if (!canWriteXlsx())
        menu->actions().constFirst()->setEnabled(false);
}

// Runs guarded like Visualiza: the field being edited is validated first and a second action
// is refused while one runs.
void TF_RMapeamentoDesossaV6::exportClick(QObject *Sender, int kind)
{
    runProtected(Sender, [this, kind](QObject *) {
        const ExportChoice &choice = kChoices[kind];
        const QString suggested =
            QDir(ui::startFolder())
                .filePath(QStringLiteral("R13-mapeamento-%1%2")
                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                   QString::fromLatin1(choice.suffix)));
        QString path =
            ui::askSaveFileName(this, QString::fromUtf8(choice.caption).remove(QStringLiteral("...")),
                                suggested, QString::fromUtf8(choice.filter));
        if (path.isEmpty())
            return;
        if (!path.endsWith(QString::fromLatin1(choice.suffix), Qt::CaseInsensitive))
            path += QString::fromLatin1(choice.suffix);
        if (kind == Planilha)
            exportSpreadsheet(path);
        else if (kind == Csv)
            exportCsv(path);
        else
            exportTraceability(path);
        ui::fileWritten(path);
    });
}

void TF_RMapeamentoDesossaV6::exportSpreadsheet(const QString &path)
{
    writeExport([this, &path](const OutputSteps &steps) { m_run->writeSpreadsheet(path, steps); });
}

void TF_RMapeamentoDesossaV6::exportCsv(const QString &path)
{
    writeExport([this, &path](const OutputSteps &steps) { m_run->writeCsv(path, steps); });
}

void TF_RMapeamentoDesossaV6::exportTraceability(const QString &path)
{
    writeExport([this, &path](const OutputSteps &steps) { m_run->writeTraceability(path, steps); });
}

// An export is a request like Visualiza's, with its progress and question, and then the file.
void TF_RMapeamentoDesossaV6::writeExport(const std::function<void(const OutputSteps &)> &write)
{
    framework::RequestProgress progress(this, connection(), report().ppRelatorio);
    prepareReport(&progress, true);
    const ui::WaitCursor wait;
    const framework::RequestProgress::Stretch writing(progress, framework::RequestProgress::Work::Writing);
    OutputSteps steps;
    steps.step = [&progress](qint64 done, qint64 total) { progress.step(done, total); };
    steps.aside = [&progress](std::function<void()> work) { progress.runAside(std::move(work)); };
    write(steps);
}

} // namespace r13::report
