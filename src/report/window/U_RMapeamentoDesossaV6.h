#pragma once

#include "framework/C_Print_Form7.h"
#include "report/layout/RelatorioParametros.h"
#include "report/request/RequestFilters.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace Ui {
class F_RMapeamentoDesossaV6Filtros;
}

namespace r13::db {
class Connection;
class DataSetModel;
} // namespace r13::db

namespace r13::framework {
class RequestProgress;
class TNumEdit;
} // namespace r13::framework

namespace r13::report {

class DeboningMapData;
class DeboningMapReport;
class DeboningMapRun;
class FilterLists;
struct OutputSteps;

// The deboning-map report window: the user picks a production line, slaughter and deboning
// periods, production orders, a family and a qualification, sets the print options, then
// previews (Visualiza) or prints (Imprime) the map. Its filters run on the session's main
// connection (Global_Library->DBXConnection), which must be open when the window is shown; the
// report's own statements run on a second session of the window's, on a thread of its own.
class TF_RMapeamentoDesossaV6 : public framework::TCF_Print_Form7 {
    Q_OBJECT

public:
    explicit TF_RMapeamentoDesossaV6(QWidget *parent = nullptr);
    ~TF_RMapeamentoDesossaV6() override;

    static inline const QString Caption = QStringLiteral("R13 - Mapeamento de Quartos Desossados");
    static inline const QString Todas = report::Todas;

    // Controls, by the names of the window's design.
    QComboBox *DBLookupComboBoxLinha() const;
    framework::TNumEdit *edtFamilia() const;
    QToolButton *btnFamília() const;
    QLabel *lblFamilia() const;
    QDateEdit *cxDateEditDataAbate() const;
    QDateEdit *cxDateEditDataAbateFinal() const;
    QCheckBox *cbFiltrarDataAbate() const;
    QDateTimeEdit *cxDateEditDataDesossaInicial() const;
    QDateTimeEdit *cxDateEditDataDesossaFinal() const;
    QCheckBox *cbFiltrarDataDesossa() const;
    framework::TNumEdit *edtHabilitacao() const;
    QToolButton *btnHabiitacao() const;
    QLabel *lblHabilitacao() const;
    QPlainTextEdit *edtOrdemProducao() const;
    QToolButton *btnOrdemProducao() const;
    QLabel *txtOrdemProducao() const;
    QCheckBox *cbCamarasSequestro() const;
    QCheckBox *ckbExibePeso() const;
    QCheckBox *ckbExibeHorario() const;
    QCheckBox *CkB_ExibirLegenda() const;

    // Fields; each request recomputes all but the two date flags, which follow their boxes.
    bool ImprimiDataEmissao() const { return m_fields.ImprimiDataEmissao; }
    qint32 referencia_rastreabilidade() const { return m_fields.referencia_rastreabilidade; }
    qint16 filtrarOP() const { return m_fields.filtrarOP; }
    QString listaOPFiltro() const { return m_fields.listaOPFiltro; }
    qint16 filtrarDataAbate() const { return m_filtrarDataAbate; }
    qint16 filtrarDataDesossa() const { return m_filtrarDataDesossa; }

    // Window shown: the server's clock into the four dates (four queries), opens the line and
    // family lists and selects their first rows, checks the print options and applies the
    // enabling of both date pairs. Throws DbError; runs inside the guard when shown for real.
    void FormShow(QObject *Sender);
    void cbFiltrarDataAbateClick(QObject *Sender);
    void cbFiltrarDataDesossaClick(QObject *Sender);
    // Exit validations. An unknown family warns, resets the code to 0 and aborts silently, so a
    // request that caused the exit stops; an unknown qualification shows an error, resets the
    // code to 0 and lets the request go on without that filter.
    void edtFamiliaExit(QObject *Sender);
    void edtHabilitacaoExit(QObject *Sender);
    void edtOrdemProducaoExit(QObject *Sender);
    // The lookups: the shared report search dialog for families and qualifications, a
    // multiple-selection dialog of its own for orders (the chosen ones are appended to the memo).
    void btnFamíliaClick(QObject *Sender);
    void btnHabiitacaoClick(QObject *Sender);
    void btnOrdemProducaoClick(QObject *Sender);

    // Writes the memo's orders to KEPLO.CLAUSULA_IN under key 1 (all lines are converted first,
    // so a bad line writes nothing) and sets filtrarOP and listaOPFiltro. Throws ConversionError
    // naming a line that is not a whole number, DbError.
    void MontarFiltroOP();
    // Throws ConversionError for the first memo line that is no whole number, with the focus
    // on that line, selected.
    void checkOrderLines();
    // Enabling of a date pair: enabled with a white background, or disabled with the
    // button-face colour; the values stay. Sets filtrarDataAbate / filtrarDataDesossa.
    void HabilitarDatasAbate(bool on);
    void HabilitarDatasDesossa(bool on);

    // Preview (Sender B_Visualiza) or print (Sender B_Imprime) request; bound to both buttons
    // and run inside the guard. Throws what the steps throw; EAbort after a message.
    void B_VisualizaClick(QObject *Sender) override;

    // The same request as Visualiza, written to the PDF file `path` instead of the screen (the
    // whole file or none). The window need not be shown, but FormShow must have run. Throws like
    // B_VisualizaClick, or ReportError when the file cannot be written.
    void printToPdf(const QString &path);

    // The same request as Visualiza, its rows as printed written to a file instead (whole or not at
    // all): an .xlsx workbook with the report and, when the legend is printed, the legend; a CSV
    // file of the report rows; the report's carcasses as traceability records (JSON). Throws like
    // B_VisualizaClick, or ReportError when the file cannot be written.
    void exportSpreadsheet(const QString &path);
    void exportCsv(const QString &path);
    void exportTraceability(const QString &path);
    // The "Exportar" button of the tool bar and its menu.
    QToolButton *B_Exportar() const { return m_exportar; }

    // Saved filters of this user and company (SavedFilters): saves the window's filters under
    // `name`, dates fixed or relative to the server's date; loads a set, keeping what still
    // exists, and returns what was left out (the menu says it in a message). Throws DbError,
    // ReportError when the file cannot be written.
    void saveFilters(const QString &name, bool relativeDates);
    QStringList loadFilters(const QString &name);
    QStringList savedFilterSets();
    // The "Filtros" button of the tool bar and its menu.
    QToolButton *B_Filtros() const { return m_filtros; }

    // Selects the line whose key is `id` in the drop-down; false when the list has no such line.
    bool selectLineById(double id);

    // First and last calendar day searched by the production-order lookup (reads the server's
    // clock when the deboning filter is off).
    std::pair<QDate, QDate> orderLookupPeriod() const;

    // The filters as the controls hold them, and the window's state as the report would read it
    // (the snapshot a request hands the report, with the fields as the last request left them).
    RequestFilters requestFilters() const;
    RelatorioParametros reportParameters() const;

    // The report, and its data once a request has opened it (else nullptr).
    DeboningMapReport &report() const;
    DeboningMapData *reportData() const;

protected:
    void showEvent(QShowEvent *event) override;
    // F3 in a code field runs its lookup; the key still reaches the field.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpControls();
    void selectLine(int row);
    // The request's checks and statements; `progress` (may be null) hears the statements. With
    // askIfLarge, a request over the user's limits asks first (Não ends it silently).
    void prepareReport(framework::RequestProgress *progress, bool askIfLarge = false);
    // A tool-bar button that opens its menu, after the buttons already there.
    QMenu *addMenuButton(QToolButton *&button, const QString &name, const QString &caption);
    void setUpExportMenu();
    void setUpSavedFiltersMenu();
    void fillSavedFiltersMenu();
    void saveFiltersClick(QObject *Sender);
    void loadFiltersClick(QObject *Sender, const QString &name);
    void deleteFiltersClick(QObject *Sender, const QString &name);
    void exportClick(QObject *Sender, int kind);
    void writeExport(const std::function<void(const OutputSteps &)> &write);
    void showPreview();
    void printOnPrinter(framework::RequestProgress &progress);
    QStringList memoLines() const;
    db::Connection &connection() const;

    std::unique_ptr<Ui::F_RMapeamentoDesossaV6Filtros> m_form;
    std::unique_ptr<FilterLists> m_lists;
    db::DataSetModel *ds_LinhaProducao = nullptr; // owned by the drop-down
    std::unique_ptr<DeboningMapRun> m_run;
    QToolButton *m_exportar = nullptr;
    QToolButton *m_filtros = nullptr;

    RequestFields m_fields;
    qint16 m_filtrarDataAbate = 0;
    qint16 m_filtrarDataDesossa = 0;
};

} // namespace r13::report
