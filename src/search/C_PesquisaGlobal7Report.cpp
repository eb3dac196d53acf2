#include "search/C_PesquisaGlobal7Report.h"

#include "db/DbError.h"
#include "db/FieldValue.h"
#include "search/MarkIcons.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"
#include "ui_C_PesquisaGlobal7Report.h"

#include <QHeaderView>
#include <QShowEvent>
#include <stdexcept>

namespace r13::search {

QPointer<TF_PesquisaGlobal7Report> F_PesquisaGlobal7Report;

namespace {

const QString kSel = QStringLiteral("SEL");
const QString kAtivo = QStringLiteral("ATIVO");

// The selected row: white on dark blue, also while the grid has no focus.
void paintSelection(QTableView *grid)
{
    QPalette palette = grid->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    grid->setPalette(palette);
}

int fieldIndexOf(const db::DataSet &rows, const QString &nameInCapitals)
{
    const QStringList names = rows.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).toUpper() == nameInCapitals)
            return i;
    return -1;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(db::Connection &connection, QWidget *parent)
    : LookupDialog(connection, parent), m_form(std::make_unique<Ui::TF_PesquisaGlobal7Report>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // Its designed place on the screen; Qt would centre a window without parent instead.
    move(DesignedPosition);
    paintToolStrip(m_form->ToolBarStrip,
                   {m_form->B_OK, m_form->B_Cancela, m_form->B_Localiza, m_form->B_Tabela});
    paintSelection(m_form->cxGrid1);
    m_form->b_SelecionarTodos->setIcon(selectAllIcon());
    m_form->b_DesmarcarTodos->setIcon(clearAllIcon());
    m_form->b_InverterSelecao->setIcon(invertMarksIcon());

    setUpLookup({m_form->cxGrid1, m_form->ComboBox1, m_form->ComboBox2, m_form->Word_Search,
                 m_form->RadioMaiuscula, m_form->RadioMinuscula, m_form->RadioIdentico, m_form->B_OK,
                 m_form->B_Cancela, m_form->B_Localiza},
                true);
    connect(m_form->chkAtivos, &QCheckBox::clicked, this, ui::guarded([this] { chkAtivosClick(); }));
    connect(m_form->chkInativos, &QCheckBox::clicked, this, ui::guarded([this] { chkInativosClick(); }));
    connect(m_form->b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_SelecionarTodosClick(); }));
    connect(m_form->b_DesmarcarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(m_form->b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded([this] { b_InverterSelecaoClick(); }));
    resetParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::optional<QStringList> result;
    try {
        prepare();
        if (exec() == QDialog::Accepted) {
            result = collectKeys();
            resetParametros();
        }
    } catch (...) {
        // Nothing is shown: the caller sees the null list, as after a cancel.
        result.reset();
        resetParametros();
    }
    cdsMain.close();
    afterOpen();
    return result;
}

void TF_PesquisaGlobal7Report::prepare()
{
    m_sql = parametrosPesquisa.Sql;
    startUse(m_sql);
    m_multiple = parametrosPesquisa.utilizaMultiplasSelecao;
    m_activeField = parametrosPesquisa.nomeCampoAtivo;
    const bool activeFound = m_activeField.isEmpty() && m_sql.toUpper().contains(kAtivo);
    if (activeFound)
        m_activeField = kAtivo;
    parametrosPesquisa.nomeCampoAtivo = m_activeField;
    m_form->pnlMultiplasSelecao->setVisible(m_multiple);
    resetDisplayOrder();

    loadStatement(reportBaseStatement(m_sql));

    // ATIVO found only in the statement's text (a condition, a longer word) is no column to
    // filter by: appending it to the search would make every search fail.
    if (activeFound && fieldIndexOf(cdsMain, kAtivo) < 0)
        m_activeField.clear();
    m_form->pnlAtivo->setVisible(!m_activeField.isEmpty());

    fillColumnList();
    if (!m_activeField.isEmpty())
        removeColumnEntry(m_activeField.toUpper());
    const int dataColumns =
        m_form->ComboBox1->count() - (m_multiple && fieldIndexOf(cdsMain, kSel) >= 0 ? 1 : 0);
    if (dataColumns > kMaxDataColumns)
        throw std::runtime_error("A pesquisa mostra no máximo 9 colunas.");
    if (m_multiple)
        removeColumnEntry(kSel);
    afterOpen();
    selectColumnEntry(parametrosPesquisa.DefaultField - 1);
    selectOperatorEntry(parametrosPesquisa.DefaultOperator - 1);
}

void TF_PesquisaGlobal7Report::afterOpen()
{
    m_markField = m_multiple ? fieldIndexOf(cdsMain, kSel) : -1;
    m_activeIndex = m_activeField.isEmpty() ? -1 : fieldIndexOf(cdsMain, m_activeField.toUpper());
    setMarkColumn(m_markField);
    // Without the filter every row is drawn black; with it, an unbound flag reads as inactive.
    setActiveColourColumn(m_activeField.isEmpty() ? -1 : m_activeIndex);
    if (!cdsMain.isOpen())
        return;

    QTableView *grid = m_form->cxGrid1;
    if (m_activeIndex >= 0)
        grid->setColumnHidden(m_activeIndex, true);
    const int shown = cdsMain.fieldCount() - (m_activeIndex >= 0 ? 1 : 0);
    if (shown > 3)
        fitColumnsToContents();
    else
        stretchColumns();
    if (m_markField >= 0) {
        grid->horizontalHeader()->setSectionResizeMode(m_markField, QHeaderView::Fixed);
        grid->horizontalHeader()->resizeSection(m_markField, 41);
    }
    const int firstData = m_markField == 0 ? 1 : 0;
    if (shown > 3 && firstData < cdsMain.fieldCount() && grid->columnWidth(firstData) < 50)
        grid->setColumnWidth(firstData, 50);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    LookupDialog::showEvent(event);
    if (event->spontaneous())
        return;
    vAtualizandoCheck = false;
    m_form->chkAtivos->setChecked(true);
    m_form->chkInativos->setChecked(false);
    focusWordBox();
    m_openingSearch = true;
    ui::runGuarded([this] { search(); });
    m_openingSearch = false;
}

void TF_PesquisaGlobal7Report::search()
{
    const bool ativos = m_form->chkAtivos->isChecked();
    const bool inativos = m_form->chkInativos->isChecked();
    const bool activeFilter = !m_activeField.isEmpty();
    if (activeFilter && !ativos && !inativos) {
        ui::showMessage(ui::MessageKind::Information,
                        QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    QStringList lines = reportBaseStatement(m_sql);
    ui::WaitCursor wait;
    replaceWhereClause(lines, currentWhereLine());
    if (activeFilter)
        lines << activeCondition(m_activeField, ativos, inativos);
    loadStatement(lines);

    const int rows = rowCountUpToTwo();
    if (rows == 1 && !vAtualizandoCheck && !m_openingSearch) {
        B_OKClick();
        return;
    }
    makeFirstRowCurrent();
}

void TF_PesquisaGlobal7Report::searchFromCheckBox()
{
    vAtualizandoCheck = true;
    try {
        search();
    } catch (...) {
        vAtualizandoCheck = false;
        throw;
    }
    vAtualizandoCheck = false;
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    searchFromCheckBox();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    searchFromCheckBox();
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    markRows(m_markField, Marking::SelectAll);
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    markRows(m_markField, Marking::ClearAll);
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    markRows(m_markField, Marking::Invert);
}

void TF_PesquisaGlobal7Report::gridDoubleClicked()
{
    if (cdsMain.isEmpty())
        return;
    if (m_multiple && m_markField >= 0 && cdsMain.currentRow() >= 0)
        cdsMain.setCell(cdsMain.currentRow(), m_markField, 1);
    B_OKClick();
}

void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted)
        resetParametros();
    LookupDialog::done(result);
}

QStringList TF_PesquisaGlobal7Report::collectKeys() const
{
    QStringList keys;
    if (!m_multiple) {
        const int row = cdsMain.currentRow();
        keys << (row < 0 ? QString() : db::valueAsString(cdsMain.cell(row, cdsMain.field(0).index())));
        return keys;
    }
    if (cdsMain.isEmpty())
        return keys;
    const int keyField = cdsMain.field((m_markField >= 0 ? m_markField : 0) + 1).index();
    if (cdsMain.rowCount() == 1)
        return {db::valueAsString(cdsMain.cell(0, keyField))};
    if (cdsMain.rowCount() > 1 && m_markField < 0)
        throw db::FieldNotFoundError(kSel);
    for (int row = 0; row < cdsMain.rowCount(); ++row)
        if (db::valueAsDouble(cdsMain.cell(row, m_markField), kSel) == 1.0)
            keys << db::valueAsString(cdsMain.cell(row, keyField));
    return keys;
}

} // namespace r13::search
