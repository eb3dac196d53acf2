#include "report/window/U_RMapeamentoDesossaV6.h"

#include "db/DataSetModel.h"
#include "db/Field.h"
#include "framework/NumEdit.h"
#include "report/request/DeboningMapRun.h"
#include "report/request/FilterCodes.h"
#include "report/request/FilterConversions.h"
#include "report/request/FilterLists.h"
#include "report/statements/ReportStatements.h"
#include "report/window/SearchGlyph.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"
#include "ui/Abort.h"
#include "ui/DateEditKeys.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"
#include "ui/Palette.h"
#include "ui_U_RMapeamentoDesossaV6.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <stdexcept>

namespace r13::report {

namespace {

void paintBackground(QWidget *edit, bool enabled)
{
    QPalette palette = edit->palette();
    const QColor colour = enabled ? QColor(Qt::white) : edit->palette().color(QPalette::Button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    edit->setPalette(palette);
}

} // namespace

TF_RMapeamentoDesossaV6::TF_RMapeamentoDesossaV6(QWidget *parent)
    : TCF_Print_Form7(parent), m_form(std::make_unique<Ui::F_RMapeamentoDesossaV6Filtros>()),
      m_run(std::make_unique<DeboningMapRun>())
{
    setObjectName(QStringLiteral("F_RMapeamentoDesossaV6"));
    setWindowTitle(Caption);
    resize(505, 399);
    setUpControls();

    // One handler for both buttons; it tells preview from print by the button.
    EventoImprimeFilho = EventoVisualizaFilho;
    setUpExportMenu();
    setUpSavedFiltersMenu();
}

TF_RMapeamentoDesossaV6::~TF_RMapeamentoDesossaV6()
{
    // The drop-down's model watches the line list, which goes before the controls do.
    delete ds_LinhaProducao;
}

void TF_RMapeamentoDesossaV6::setUpControls()
{
    // The filters sit on a transparent sheet under the tool-bar strip, at the design's positions.
    auto *sheet = new QWidget(this);
    m_form->setupUi(sheet);
    sheet->setGeometry(0, 0, 505, 399);
    sheet->lower();
    // Where the design's MS Sans Serif is missing, Arial's metrics keep the texts inside their
    // boxes as designed; a wider fallback would clip the dates.
    QFont font = sheet->font();
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    sheet->setFont(font);
    // Captions never clipped: a check box grows to its text if this system's font is wider.
    for (QCheckBox *box : sheet->findChildren<QCheckBox *>())
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());

    for (QLabel *label : {m_form->lblFamilia, m_form->lblHabilitacao, m_form->txtOrdemProducao})
        ui::setPaletteColor(label, QPalette::WindowText, ui::navy());
    for (QToolButton *button : {m_form->btnFamília, m_form->btnHabiitacao, m_form->btnOrdemProducao}) {
        button->setIcon(searchGlyph());
        button->setIconSize(QSize(16, 16));
    }
    for (framework::TNumEdit *code : {m_form->edtFamilia, m_form->edtHabilitacao})
        code->setAlignment(Qt::AlignRight);
    for (QDateTimeEdit *date : {static_cast<QDateTimeEdit *>(m_form->cxDateEditDataAbate),
                                static_cast<QDateTimeEdit *>(m_form->cxDateEditDataAbateFinal),
                                m_form->cxDateEditDataDesossaInicial, m_form->cxDateEditDataDesossaFinal})
        ui::useDatePickerKeys(date);

    connect(m_form->cbFiltrarDataAbate, &QCheckBox::clicked, this,
            ui::guarded([this] { cbFiltrarDataAbateClick(m_form->cbFiltrarDataAbate); }));
    connect(m_form->cbFiltrarDataDesossa, &QCheckBox::clicked, this,
            ui::guarded([this] { cbFiltrarDataDesossaClick(m_form->cbFiltrarDataDesossa); }));
    connect(m_form->btnFamília, &QToolButton::clicked, this,
            ui::guarded([this] { btnFamíliaClick(m_form->btnFamília); }));
    connect(m_form->btnHabiitacao, &QToolButton::clicked, this,
            ui::guarded([this] { btnHabiitacaoClick(m_form->btnHabiitacao); }));
    connect(m_form->btnOrdemProducao, &QToolButton::clicked, this,
            ui::guarded([this] { btnOrdemProducaoClick(m_form->btnOrdemProducao); }));
    connect(m_form->DBLookupComboBoxLinha, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int row) { ui::runGuarded([this, row] { selectLine(row); }); });

    setExitHandler(m_form->edtFamilia, [this] { edtFamiliaExit(m_form->edtFamilia); });
    setExitHandler(m_form->edtHabilitacao, [this] { edtHabilitacaoExit(m_form->edtHabilitacao); });
    setExitHandler(m_form->edtOrdemProducao, [this] { edtOrdemProducaoExit(m_form->edtOrdemProducao); });
}

// clang-format off
QComboBox *TF_RMapeamentoDesossaV6::DBLookupComboBoxLinha() const { return m_form->DBLookupComboBoxLinha; }
framework::TNumEdit *TF_RMapeamentoDesossaV6::edtFamilia() const { return m_form->edtFamilia; }
QToolButton *TF_RMapeamentoDesossaV6::btnFamília() const { return m_form->btnFamília; }
QLabel *TF_RMapeamentoDesossaV6::lblFamilia() const { return m_form->lblFamilia; }
QDateEdit *TF_RMapeamentoDesossaV6::cxDateEditDataAbate() const { return m_form->cxDateEditDataAbate; }
QDateEdit *TF_RMapeamentoDesossaV6::cxDateEditDataAbateFinal() const { return m_form->cxDateEditDataAbateFinal; }
QCheckBox *TF_RMapeamentoDesossaV6::cbFiltrarDataAbate() const { return m_form->cbFiltrarDataAbate; }
QDateTimeEdit *TF_RMapeamentoDesossaV6::cxDateEditDataDesossaInicial() const { return m_form->cxDateEditDataDesossaInicial; }
QDateTimeEdit *TF_RMapeamentoDesossaV6::cxDateEditDataDesossaFinal() const { return m_form->cxDateEditDataDesossaFinal; }
QCheckBox *TF_RMapeamentoDesossaV6::cbFiltrarDataDesossa() const { return m_form->cbFiltrarDataDesossa; }
framework::TNumEdit *TF_RMapeamentoDesossaV6::edtHabilitacao() const { return m_form->edtHabilitacao; }
QToolButton *TF_RMapeamentoDesossaV6::btnHabiitacao() const { return m_form->btnHabiitacao; }
QLabel *TF_RMapeamentoDesossaV6::lblHabilitacao() const { return m_form->lblHabilitacao; }
QPlainTextEdit *TF_RMapeamentoDesossaV6::edtOrdemProducao() const { return m_form->edtOrdemProducao; }
QToolButton *TF_RMapeamentoDesossaV6::btnOrdemProducao() const { return m_form->btnOrdemProducao; }
QLabel *TF_RMapeamentoDesossaV6::txtOrdemProducao() const { return m_form->txtOrdemProducao; }
QCheckBox *TF_RMapeamentoDesossaV6::cbCamarasSequestro() const { return m_form->cbCamarasSequestro; }
QCheckBox *TF_RMapeamentoDesossaV6::ckbExibePeso() const { return m_form->ckbExibePeso; }
QCheckBox *TF_RMapeamentoDesossaV6::ckbExibeHorario() const { return m_form->ckbExibeHorario; }
QCheckBox *TF_RMapeamentoDesossaV6::CkB_ExibirLegenda() const { return m_form->CkB_ExibirLegenda; }
// clang-format on

db::Connection &TF_RMapeamentoDesossaV6::connection() const
{
    if (!session::Global_Library)
        throw std::runtime_error(
            "A sessão com o banco de dados não foi iniciada; o relatório não pode ser usado.");
    return session::Global_Library->DBXConnection;
}

void TF_RMapeamentoDesossaV6::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous())
        ui::runGuarded([this] { FormShow(this); });
}

void TF_RMapeamentoDesossaV6::FormShow(QObject *Sender)
{
    Q_UNUSED(Sender)
    m_form->cxDateEditDataAbate->setDate(session::DataHoraServidor().date());
    m_form->cxDateEditDataAbateFinal->setDate(session::DataHoraServidor().date());
    m_form->cxDateEditDataDesossaFinal->setDateTime(session::DataHoraServidor());
    m_form->cxDateEditDataDesossaInicial->setDateTime(session::DataHoraServidor());

    if (!m_lists) {
        m_lists = std::make_unique<FilterLists>(connection());
        m_lists->open();
        ds_LinhaProducao = new db::DataSetModel(&m_lists->cds_LinhaProducao, m_form->DBLookupComboBoxLinha);
        m_form->DBLookupComboBoxLinha->setModel(ds_LinhaProducao);
        m_form->DBLookupComboBoxLinha->setModelColumn(
            m_lists->cds_LinhaProducao.fieldByName(QStringLiteral("DESCRICAO")).index());
    } else {
        m_lists->open();
    }
    m_form->DBLookupComboBoxLinha->setCurrentIndex(m_lists->cds_LinhaProducao.isEmpty() ? -1 : 0);
    selectLine(m_form->DBLookupComboBoxLinha->currentIndex());
    if (!m_lists->cdsFamilia.isEmpty())
        m_form->edtFamilia->setText(m_lists->cdsFamilia.field(0).asString());

    m_form->cbCamarasSequestro->setChecked(true);
    cbFiltrarDataAbateClick(m_form->cbFiltrarDataAbate);
    cbFiltrarDataDesossaClick(m_form->cbFiltrarDataDesossa);
    m_form->ckbExibePeso->setChecked(true);
    m_form->ckbExibeHorario->setChecked(true);
}

void TF_RMapeamentoDesossaV6::selectLine(int row)
{
    if (m_lists && row >= 0 && row < m_lists->cds_LinhaProducao.rowCount())
        m_lists->cds_LinhaProducao.setCurrentRow(row);
}

bool TF_RMapeamentoDesossaV6::selectLineById(double id)
{
    const int row = m_lists ? m_lists->rowOfLine(id) : -1;
    if (row < 0)
        return false;
    m_form->DBLookupComboBoxLinha->setCurrentIndex(row);
    selectLine(row);
    return true;
}

void TF_RMapeamentoDesossaV6::cbFiltrarDataAbateClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    HabilitarDatasAbate(m_form->cbFiltrarDataAbate->isChecked());
}

void TF_RMapeamentoDesossaV6::cbFiltrarDataDesossaClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    HabilitarDatasDesossa(m_form->cbFiltrarDataDesossa->isChecked());
}

void TF_RMapeamentoDesossaV6::HabilitarDatasAbate(bool on)
{
    for (QWidget *edit : {static_cast<QWidget *>(m_form->cxDateEditDataAbate),
                          static_cast<QWidget *>(m_form->cxDateEditDataAbateFinal)}) {
        edit->setEnabled(on);
        paintBackground(edit, on);
    }
    m_filtrarDataAbate = on ? 1 : 0;
}

void TF_RMapeamentoDesossaV6::HabilitarDatasDesossa(bool on)
{
    for (QWidget *edit : {static_cast<QWidget *>(m_form->cxDateEditDataDesossaInicial),
                          static_cast<QWidget *>(m_form->cxDateEditDataDesossaFinal)}) {
        edit->setEnabled(on);
        paintBackground(edit, on);
    }
    m_filtrarDataDesossa = on ? 1 : 0;
}

void TF_RMapeamentoDesossaV6::edtFamiliaExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    const std::optional<QString> descricao = familyLabel(m_form->edtFamilia->Value());
    if (!descricao) {
        ui::showMessage(ui::MessageKind::Warning, FamiliaNaoEncontrada);
        m_form->edtFamilia->setText(QStringLiteral("0"));
        m_form->lblFamilia->setText(Todas);
        ui::Abort();
    }
    m_form->lblFamilia->setText(*descricao);
}

void TF_RMapeamentoDesossaV6::edtHabilitacaoExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    const std::optional<QString> descricao = qualificationLabel(m_form->edtHabilitacao->Value());
    if (!descricao) {
        ui::showMessage(ui::MessageKind::Error, HabilitacaoNaoEncontrada);
        m_form->lblHabilitacao->setText(Todas);
        m_form->edtHabilitacao->setValue(0);
        return;
    }
    m_form->lblHabilitacao->setText(*descricao);
}

void TF_RMapeamentoDesossaV6::edtOrdemProducaoExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    m_form->txtOrdemProducao->setText(
        m_form->edtOrdemProducao->toPlainText().trimmed().isEmpty() ? Todas : QString());
}

bool TF_RMapeamentoDesossaV6::eventFilter(QObject *watched, QEvent *event)
{
    // The base watches every key of the application (key preview), so F3 is seen here too.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (watched == m_form->edtFamilia)
            ui::runGuarded([this] { btnFamíliaClick(m_form->btnFamília); });
        else if (watched == m_form->edtHabilitacao)
            ui::runGuarded([this] { btnHabiitacaoClick(m_form->btnHabiitacao); });
        else if (watched == m_form->edtOrdemProducao)
            ui::runGuarded([this] { btnOrdemProducaoClick(m_form->btnOrdemProducao); });
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

namespace {

search::TF_PesquisaGlobal7Report &sharedSearch()
{
    if (!search::F_PesquisaGlobal7Report)
        throw std::runtime_error("A janela de pesquisa não está disponível: a biblioteca não foi iniciada.");
    return *search::F_PesquisaGlobal7Report;
}

} // namespace

void TF_RMapeamentoDesossaV6::btnFamíliaClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    m_form->edtFamilia->setFocus();
    search::TF_PesquisaGlobal7Report &dialog = sharedSearch();
    dialog.parametrosPesquisa.Sql = familySql().join(QLatin1Char('\n'));
    const std::optional<QStringList> chosen = dialog.Open();
    if (!chosen)
        return;
    m_form->edtFamilia->setValue(codeFromSearch(chosen->value(0)));
    edtFamiliaExit(m_form->edtFamilia);
}

void TF_RMapeamentoDesossaV6::btnHabiitacaoClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    m_form->edtHabilitacao->setFocus();
    search::TF_PesquisaGlobal7Report &dialog = sharedSearch();
    dialog.parametrosPesquisa.Sql = qualificationLookupSql();
    const std::optional<QStringList> chosen = dialog.Open();
    if (!chosen)
        return;
    m_form->edtHabilitacao->setValue(codeFromSearch(chosen->value(0)));
    edtHabilitacaoExit(m_form->edtHabilitacao);
}

std::pair<QDate, QDate> TF_RMapeamentoDesossaV6::orderLookupPeriod() const
{
    const bool filtered = m_form->cbFiltrarDataDesossa->isChecked();
    // Only read the server's clock when an end of the period needs it.
    QDate today;
    const auto serverToday = [&today] {
        if (!today.isValid())
            today = session::DataHoraServidor().date();
        return today;
    };
    const QDate from = filtered ? m_form->cxDateEditDataDesossaInicial->date() : serverToday().addMonths(-60);
    const QDate to = filtered ? m_form->cxDateEditDataDesossaFinal->date() : serverToday();
    return {from, to};
}

void TF_RMapeamentoDesossaV6::btnOrdemProducaoClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    MontarFiltroOP();
    const auto [from, to] = orderLookupPeriod();
    const auto dialog = std::make_unique<search::TF_PesquisaMultiplaSelecao7>(connection());
    const std::optional<QStringList> chosen =
        dialog->Open(productionOrderLookupSql(from, to), 1, 2, 3, QString());
    if (!chosen)
        return;
    for (const QString &order : *chosen)
        m_form->edtOrdemProducao->appendPlainText(order);
    m_form->edtOrdemProducao->setFocus();
    edtOrdemProducaoExit(m_form->edtOrdemProducao);
}

QStringList TF_RMapeamentoDesossaV6::memoLines() const
{
    const QString text = m_form->edtOrdemProducao->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TF_RMapeamentoDesossaV6::checkOrderLines()
{
    const QStringList lines = memoLines();
    for (int line = 0; line < lines.size(); ++line) {
        if (lines.at(line).trimmed().isEmpty())
            continue;
        try {
            orderNumberFromLine(lines.at(line));
        } catch (const ConversionError &) {
            // The person corrects the line where it is: the focus would otherwise come back to
            // the first field after the message.
            QPlainTextEdit *memo = m_form->edtOrdemProducao;
            QTextCursor cursor(memo->document()->findBlockByNumber(line));
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
            memo->setFocus(Qt::OtherFocusReason);
            throw;
        }
    }
}

void TF_RMapeamentoDesossaV6::MontarFiltroOP()
{
    checkOrderLines();
    writeOrderFilter(memoLines(), m_fields);
}

RequestFilters TF_RMapeamentoDesossaV6::requestFilters() const
{
    RequestFilters f;
    f.idLinhaProducao = m_lists ? m_lists->currentLine() : std::nullopt;
    f.codigoEmpresaLinha = m_lists ? m_lists->currentLineCompany().value_or(0.0) : 0.0;
    f.filtrarDataAbate = m_filtrarDataAbate;
    f.filtrarDataDesossa = m_filtrarDataDesossa;
    f.cbFiltrarDataAbate = m_form->cbFiltrarDataAbate->isChecked();
    f.cbFiltrarDataDesossa = m_form->cbFiltrarDataDesossa->isChecked();
    f.dataAbate = m_form->cxDateEditDataAbate->date();
    f.dataAbateFinal = m_form->cxDateEditDataAbateFinal->date();
    f.dataDesossaInicial = m_form->cxDateEditDataDesossaInicial->dateTime();
    f.dataDesossaFinal = m_form->cxDateEditDataDesossaFinal->dateTime();
    f.ordens = memoLines();
    f.familia = m_form->edtFamilia->Value();
    f.lblFamilia = m_form->lblFamilia->text();
    f.idDestinoAbate = m_form->edtHabilitacao->Value();
    f.lblHabilitacao = m_form->lblHabilitacao->text();
    f.cbCamarasSequestro = m_form->cbCamarasSequestro->isChecked();
    f.ckbExibePeso = m_form->ckbExibePeso->isChecked();
    f.ckbExibeHorario = m_form->ckbExibeHorario->isChecked();
    f.CkB_ExibirLegenda = m_form->CkB_ExibirLegenda->isChecked();
    return f;
}

RelatorioParametros TF_RMapeamentoDesossaV6::reportParameters() const
{
    return snapshotOf(requestFilters(), m_fields);
}

DeboningMapReport &TF_RMapeamentoDesossaV6::report() const
{
    return m_run->report();
}

DeboningMapData *TF_RMapeamentoDesossaV6::reportData() const
{
    return m_run->data();
}

} // namespace r13::report
