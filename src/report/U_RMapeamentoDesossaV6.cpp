#include "report/U_RMapeamentoDesossaV6.h"

#include "db/DataSetModel.h"
#include "db/Field.h"
#include "framework/NumEdit.h"
#include "report/DeboningMapData.h"
#include "report/DeboningMapReport.h"
#include "report/FilterConversions.h"
#include "report/FilterLists.h"
#include "report/LegendReconciliation.h"
#include "report/ReportStatements.h"
#include "report/SearchGlyph.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"
#include "ui/Abort.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"
#include "ui_U_RMapeamentoDesossaV6.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <algorithm>
#include <stdexcept>

namespace r13::report {

namespace {

const QString FamiliaNaoEncontrada = QStringLiteral("Família de Rendimento não encontrada no Sistema!");
const QString HabilitacaoNaoEncontrada = QStringLiteral("Habilitação não encontrada!");

void paintBackground(QWidget *edit, bool enabled)
{
    QPalette palette = edit->palette();
    const QColor colour = enabled ? QColor(Qt::white) : edit->palette().color(QPalette::Button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    edit->setPalette(palette);
}

void setBoldNavy(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
}

} // namespace

TF_RMapeamentoDesossaV6::TF_RMapeamentoDesossaV6(QWidget *parent)
    : TCF_Print_Form7(parent), ui(std::make_unique<Ui::F_RMapeamentoDesossaV6Filtros>())
{
    setObjectName(QStringLiteral("F_RMapeamentoDesossaV6"));
    setWindowTitle(Caption);
    resize(505, 399);
    setUpControls();

    DeboningMapHooks hooks;
    hooks.parametros = [this] { return relatorioParametros(); };
    hooks.carregaLogotipo = [] { return session::CarregaLogotipoEmpresa(); };
    hooks.abrirLegenda = [this](const RelatorioParametros &p) { return m_data->abrirLegenda(p); };
    hooks.legendaDiferenca = [this](const RelatorioParametros &p) {
        return queryLegendGaps(connection(), p);
    };
    m_report = std::make_unique<DeboningMapReport>(std::move(hooks));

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
    ui->setupUi(sheet);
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

    for (QLabel *label : {ui->lblFamilia, ui->lblHabilitacao, ui->txtOrdemProducao})
        setBoldNavy(label);
    for (QToolButton *button : {ui->btnFamília, ui->btnHabiitacao, ui->btnOrdemProducao}) {
        button->setIcon(searchGlyph());
        button->setIconSize(QSize(16, 16));
    }
    for (framework::TNumEdit *code : {ui->edtFamilia, ui->edtHabilitacao})
        code->setAlignment(Qt::AlignRight);

    connect(ui->cbFiltrarDataAbate, &QCheckBox::clicked, this,
            ui::guarded([this] { cbFiltrarDataAbateClick(ui->cbFiltrarDataAbate); }));
    connect(ui->cbFiltrarDataDesossa, &QCheckBox::clicked, this,
            ui::guarded([this] { cbFiltrarDataDesossaClick(ui->cbFiltrarDataDesossa); }));
    connect(ui->btnFamília, &QToolButton::clicked, this,
            ui::guarded([this] { btnFamíliaClick(ui->btnFamília); }));
    connect(ui->btnHabiitacao, &QToolButton::clicked, this,
            ui::guarded([this] { btnHabiitacaoClick(ui->btnHabiitacao); }));
    connect(ui->btnOrdemProducao, &QToolButton::clicked, this,
            ui::guarded([this] { btnOrdemProducaoClick(ui->btnOrdemProducao); }));
    connect(ui->DBLookupComboBoxLinha, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int row) { ui::runGuarded([this, row] { selectLine(row); }); });

    setExitHandler(ui->edtFamilia, [this] { edtFamiliaExit(ui->edtFamilia); });
    setExitHandler(ui->edtHabilitacao, [this] { edtHabilitacaoExit(ui->edtHabilitacao); });
    setExitHandler(ui->edtOrdemProducao, [this] { edtOrdemProducaoExit(ui->edtOrdemProducao); });
}

// clang-format off
QComboBox *TF_RMapeamentoDesossaV6::DBLookupComboBoxLinha() const { return ui->DBLookupComboBoxLinha; }
framework::TNumEdit *TF_RMapeamentoDesossaV6::edtFamilia() const { return ui->edtFamilia; }
QToolButton *TF_RMapeamentoDesossaV6::btnFamília() const { return ui->btnFamília; }
QLabel *TF_RMapeamentoDesossaV6::lblFamilia() const { return ui->lblFamilia; }
QDateEdit *TF_RMapeamentoDesossaV6::cxDateEditDataAbate() const { return ui->cxDateEditDataAbate; }
QDateEdit *TF_RMapeamentoDesossaV6::cxDateEditDataAbateFinal() const { return ui->cxDateEditDataAbateFinal; }
QCheckBox *TF_RMapeamentoDesossaV6::cbFiltrarDataAbate() const { return ui->cbFiltrarDataAbate; }
QDateTimeEdit *TF_RMapeamentoDesossaV6::cxDateEditDataDesossaInicial() const { return ui->cxDateEditDataDesossaInicial; }
QDateTimeEdit *TF_RMapeamentoDesossaV6::cxDateEditDataDesossaFinal() const { return ui->cxDateEditDataDesossaFinal; }
QCheckBox *TF_RMapeamentoDesossaV6::cbFiltrarDataDesossa() const { return ui->cbFiltrarDataDesossa; }
framework::TNumEdit *TF_RMapeamentoDesossaV6::edtHabilitacao() const { return ui->edtHabilitacao; }
QToolButton *TF_RMapeamentoDesossaV6::btnHabiitacao() const { return ui->btnHabiitacao; }
QLabel *TF_RMapeamentoDesossaV6::lblHabilitacao() const { return ui->lblHabilitacao; }
QPlainTextEdit *TF_RMapeamentoDesossaV6::edtOrdemProducao() const { return ui->edtOrdemProducao; }
QToolButton *TF_RMapeamentoDesossaV6::btnOrdemProducao() const { return ui->btnOrdemProducao; }
QLabel *TF_RMapeamentoDesossaV6::txtOrdemProducao() const { return ui->txtOrdemProducao; }
QCheckBox *TF_RMapeamentoDesossaV6::cbCamarasSequestro() const { return ui->cbCamarasSequestro; }
QCheckBox *TF_RMapeamentoDesossaV6::ckbExibePeso() const { return ui->ckbExibePeso; }
QCheckBox *TF_RMapeamentoDesossaV6::ckbExibeHorario() const { return ui->ckbExibeHorario; }
QCheckBox *TF_RMapeamentoDesossaV6::CkB_ExibirLegenda() const { return ui->CkB_ExibirLegenda; }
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
    ui->cxDateEditDataAbate->setDate(session::DataHoraServidor().date());
    ui->cxDateEditDataAbateFinal->setDate(session::DataHoraServidor().date());
    ui->cxDateEditDataDesossaFinal->setDateTime(session::DataHoraServidor());
    ui->cxDateEditDataDesossaInicial->setDateTime(session::DataHoraServidor());

    if (!m_lists) {
        m_lists = std::make_unique<FilterLists>(connection());
        m_lists->open();
        ds_LinhaProducao = new db::DataSetModel(&m_lists->cds_LinhaProducao, ui->DBLookupComboBoxLinha);
        ui->DBLookupComboBoxLinha->setModel(ds_LinhaProducao);
        ui->DBLookupComboBoxLinha->setModelColumn(
            m_lists->cds_LinhaProducao.fieldByName(QStringLiteral("DESCRICAO")).index());
    } else {
        m_lists->open();
    }
    ui->DBLookupComboBoxLinha->setCurrentIndex(m_lists->cds_LinhaProducao.isEmpty() ? -1 : 0);
    selectLine(ui->DBLookupComboBoxLinha->currentIndex());
    if (!m_lists->cdsFamilia.isEmpty())
        ui->edtFamilia->setText(m_lists->cdsFamilia.field(0).asString());

    ui->cbCamarasSequestro->setChecked(true);
    cbFiltrarDataAbateClick(ui->cbFiltrarDataAbate);
    cbFiltrarDataDesossaClick(ui->cbFiltrarDataDesossa);
    ui->ckbExibePeso->setChecked(true);
    ui->ckbExibeHorario->setChecked(true);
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
    ui->DBLookupComboBoxLinha->setCurrentIndex(row);
    selectLine(row);
    return true;
}

void TF_RMapeamentoDesossaV6::cbFiltrarDataAbateClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    HabilitarDatasAbate(ui->cbFiltrarDataAbate->isChecked());
}

void TF_RMapeamentoDesossaV6::cbFiltrarDataDesossaClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    HabilitarDatasDesossa(ui->cbFiltrarDataDesossa->isChecked());
}

void TF_RMapeamentoDesossaV6::HabilitarDatasAbate(bool on)
{
    for (QWidget *edit : {static_cast<QWidget *>(ui->cxDateEditDataAbate),
                          static_cast<QWidget *>(ui->cxDateEditDataAbateFinal)}) {
        edit->setEnabled(on);
        paintBackground(edit, on);
    }
    m_filtrarDataAbate = on ? 1 : 0;
}

void TF_RMapeamentoDesossaV6::HabilitarDatasDesossa(bool on)
{
    for (QWidget *edit : {static_cast<QWidget *>(ui->cxDateEditDataDesossaInicial),
                          static_cast<QWidget *>(ui->cxDateEditDataDesossaFinal)}) {
        edit->setEnabled(on);
        paintBackground(edit, on);
    }
    m_filtrarDataDesossa = on ? 1 : 0;
}

void TF_RMapeamentoDesossaV6::edtFamiliaExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    const double codigo = ui->edtFamilia->Value();
    if (codigo == 0) {
        ui->lblFamilia->setText(Todas);
        return;
    }
    const db::TaggedValue descricao =
        session::BuscaValorCampo(QStringLiteral("KEPLO_PCP.FAMILIA"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_FAMILIA"), QString(), db::TaggedValue::real(codigo));
    if (descricao.tag() == db::VariantTag::Null) {
        ui::showMessage(ui::MessageKind::Warning, FamiliaNaoEncontrada);
        ui->edtFamilia->setText(QStringLiteral("0"));
        ui->lblFamilia->setText(Todas);
        ui::Abort();
    }
    ui->lblFamilia->setText(descricao.payload().toString());
}

void TF_RMapeamentoDesossaV6::edtHabilitacaoExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    const double codigo = ui->edtHabilitacao->Value();
    if (codigo == 0) {
        ui->lblHabilitacao->setText(Todas);
        return;
    }
    const db::TaggedValue descricao = session::BuscaValorCampo(
        QStringLiteral("KEPLO_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
        QStringLiteral("ID_DESTINO_ABATE"), QString(), db::TaggedValue::real(codigo));
    if (descricao.tag() == db::VariantTag::Null) {
        ui::showMessage(ui::MessageKind::Error, HabilitacaoNaoEncontrada);
        ui->lblHabilitacao->setText(Todas);
        ui->edtHabilitacao->setValue(0);
        return;
    }
    ui->lblHabilitacao->setText(descricao.payload().toString());
}

void TF_RMapeamentoDesossaV6::edtOrdemProducaoExit(QObject *Sender)
{
    Q_UNUSED(Sender)
    ui->txtOrdemProducao->setText(ui->edtOrdemProducao->toPlainText().trimmed().isEmpty() ? Todas
                                                                                          : QString());
}

bool TF_RMapeamentoDesossaV6::eventFilter(QObject *watched, QEvent *event)
{
    // The base watches every key of the application (key preview), so F3 is seen here too.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (watched == ui->edtFamilia)
            ui::runGuarded([this] { btnFamíliaClick(ui->btnFamília); });
        else if (watched == ui->edtHabilitacao)
            ui::runGuarded([this] { btnHabiitacaoClick(ui->btnHabiitacao); });
        else if (watched == ui->edtOrdemProducao)
            ui::runGuarded([this] { btnOrdemProducaoClick(ui->btnOrdemProducao); });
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
    ui->edtFamilia->setFocus();
    search::TF_PesquisaGlobal7Report &dialog = sharedSearch();
    dialog.parametrosPesquisa.Sql = familiaSql().join(QLatin1Char('\n'));
    const std::optional<QStringList> chosen = dialog.Open();
    if (!chosen)
        return;
    ui->edtFamilia->setValue(codeFromSearch(chosen->value(0)));
    edtFamiliaExit(ui->edtFamilia);
}

void TF_RMapeamentoDesossaV6::btnHabiitacaoClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    ui->edtHabilitacao->setFocus();
    search::TF_PesquisaGlobal7Report &dialog = sharedSearch();
    dialog.parametrosPesquisa.Sql = habilitacaoLookupSql();
    const std::optional<QStringList> chosen = dialog.Open();
    if (!chosen)
        return;
    ui->edtHabilitacao->setValue(codeFromSearch(chosen->value(0)));
    edtHabilitacaoExit(ui->edtHabilitacao);
}

std::pair<QDate, QDate> TF_RMapeamentoDesossaV6::orderLookupPeriod() const
{
    const bool filtered = ui->cbFiltrarDataDesossa->isChecked();
    // Only read the server's clock when an end of the period needs it.
    QDate today;
    const auto serverToday = [&today] {
        if (!today.isValid())
            today = session::DataHoraServidor().date();
        return today;
    };
    const QDate from = filtered ? ui->cxDateEditDataDesossaInicial->date() : serverToday().addMonths(-60);
    const QDate to = filtered ? ui->cxDateEditDataDesossaFinal->date() : serverToday();
    return {from, to};
}

void TF_RMapeamentoDesossaV6::btnOrdemProducaoClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    MontarFiltroOP();
    const auto [from, to] = orderLookupPeriod();
    const auto dialog = std::make_unique<search::TF_PesquisaMultiplaSelecao7>(connection());
    const std::optional<QStringList> chosen =
        dialog->Open(ordemProducaoLookupSql(from, to), 1, 2, 3, QString());
    if (!chosen)
        return;
    for (const QString &order : *chosen)
        ui->edtOrdemProducao->appendPlainText(order);
    ui->edtOrdemProducao->setFocus();
    edtOrdemProducaoExit(ui->edtOrdemProducao);
}

QStringList TF_RMapeamentoDesossaV6::memoLines() const
{
    const QString text = ui->edtOrdemProducao->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TF_RMapeamentoDesossaV6::MontarFiltroOP()
{
    QStringList lines;
    QList<qint32> orders;
    for (const QString &line : memoLines()) {
        if (line.trimmed().isEmpty())
            continue;
        orders << orderNumberFromLine(line);
        lines << line;
    }
    session::LimpaClausulaIn(1);
    m_filtrarOP = 0;
    m_listaOPFiltro.clear();
    for (int i = 0; i < orders.size(); ++i) {
        session::InsereClausulaIn(1, db::TaggedValue::int32(orders.at(i)));
        m_filtrarOP = 1;
        if (!m_listaOPFiltro.trimmed().isEmpty())
            m_listaOPFiltro += QStringLiteral(", ");
        m_listaOPFiltro += lines.at(i);
    }
    if (m_listaOPFiltro.trimmed().isEmpty())
        m_listaOPFiltro = Todas;
}

RelatorioParametros TF_RMapeamentoDesossaV6::relatorioParametros() const
{
    RelatorioParametros p;
    p.idLinhaProducao = m_lists ? m_lists->currentLine().value_or(0.0) : 0.0;
    p.referencia_rastreabilidade = m_referenciaRastreabilidade;
    p.idDestinoAbate = ui->edtHabilitacao->Value();
    p.cbCamarasSequestro = ui->cbCamarasSequestro->isChecked();
    p.filtrarDataDesossa = m_filtrarDataDesossa;
    p.dataDesossaInicial = ui->cxDateEditDataDesossaInicial->dateTime();
    p.dataDesossaFinal = ui->cxDateEditDataDesossaFinal->dateTime();
    p.filtrarDataAbate = m_filtrarDataAbate;
    p.dataAbate = ui->cxDateEditDataAbate->date();
    p.dataAbateFinal = ui->cxDateEditDataAbateFinal->date();
    p.filtrarOP = m_filtrarOP;
    p.lblFamilia = ui->lblFamilia->text();
    p.lblHabilitacao = ui->lblHabilitacao->text();
    p.listaOPFiltro = m_listaOPFiltro;
    p.cbFiltrarDataAbate = ui->cbFiltrarDataAbate->isChecked();
    p.cbFiltrarDataDesossa = ui->cbFiltrarDataDesossa->isChecked();
    p.ImprimiDataEmissao = m_imprimiDataEmissao;
    p.ckbExibePeso = ui->ckbExibePeso->isChecked();
    p.ckbExibeHorario = ui->ckbExibeHorario->isChecked();
    p.CkB_ExibirLegenda = ui->CkB_ExibirLegenda->isChecked();
    return p;
}

} // namespace r13::report
