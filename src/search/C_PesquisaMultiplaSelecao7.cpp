#include "search/C_PesquisaMultiplaSelecao7.h"

#include "db/DbError.h"
#include "db/FieldValue.h"
#include "search/MarkIcons.h"
#include "ui/EventGuard.h"
#include "ui_C_PesquisaMultiplaSelecao7.h"

#include <QHeaderView>
#include <QShowEvent>
#include <stdexcept>

namespace r13::search {

namespace {

const QString kSel = QStringLiteral("SEL");

} // namespace

TF_PesquisaMultiplaSelecao7::TF_PesquisaMultiplaSelecao7(db::Connection &connection, QWidget *parent)
    : LookupDialog(connection, parent), m_form(std::make_unique<Ui::TF_PesquisaMultiplaSelecao7>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao7"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    paintToolStrip(m_form->ToolBarStrip, {m_form->B_OK, m_form->B_Cancela, m_form->B_Localiza});
    QPalette lightBlue = m_form->ToolBarTopLine->palette();
    lightBlue.setColor(QPalette::Window, QColor(157, 157, 255));
    m_form->ToolBarTopLine->setPalette(lightBlue);
    m_form->ToolBarTopLine->setAutoFillBackground(true);
    m_form->b_SelecionarTodos->setIcon(selectAllIcon());
    m_form->b_DesmarcarTodos->setIcon(clearAllIcon());
    m_form->b_InverterSelecao->setIcon(invertMarksIcon());

    setUpLookup({m_form->cxGrid1, m_form->ComboBox1, m_form->ComboBox2, m_form->Word_Search,
                 m_form->RadioMaiuscula, m_form->RadioMinuscula, m_form->RadioIdentico, m_form->B_OK,
                 m_form->B_Cancela, m_form->B_Localiza},
                true);
    connect(m_form->b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_SelecionarTodosClick(); }));
    connect(m_form->b_DesmarcarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(m_form->b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded([this] { b_InverterSelecaoClick(); }));
}

TF_PesquisaMultiplaSelecao7::~TF_PesquisaMultiplaSelecao7() = default;

std::optional<QStringList> TF_PesquisaMultiplaSelecao7::Open(const QString &SQL, int ResultField,
                                                             int DefaultField, int DefaultOperator,
                                                             const QString &OrderField)
{
    std::optional<QStringList> result;
    try {
        prepare(SQL, DefaultField, DefaultOperator, OrderField);
        if (exec() == QDialog::Accepted)
            result = collectKeys(ResultField);
    } catch (...) {
        cdsMain.close();
        throw;
    }
    cdsMain.close();
    return result;
}

void TF_PesquisaMultiplaSelecao7::prepare(const QString &sql, int defaultField, int defaultOperator,
                                          const QString &orderField)
{
    resetDisplayOrder();
    loadStatement(selectionStatement(sql, orderField));
    if (cdsMain.fieldCount() > kMaxColumns)
        throw std::runtime_error("A pesquisa mostra no máximo 10 colunas.");
    fillColumnList();
    selectColumnEntry(defaultField);
    removeColumnEntry(kSel);
    selectOperatorEntry(defaultOperator - 1);
}

void TF_PesquisaMultiplaSelecao7::afterOpen()
{
    m_markField = -1;
    const QStringList names = cdsMain.fieldNames();
    for (int i = 0; i < names.size() && m_markField < 0; ++i)
        if (names.at(i).toUpper() == kSel)
            m_markField = i;
    setMarkColumn(m_markField);
    if (!cdsMain.isOpen())
        return;
    fitColumnsToContents();
    if (m_markField >= 0)
        grid()->setColumnWidth(m_markField, 41);
}

void TF_PesquisaMultiplaSelecao7::showEvent(QShowEvent *event)
{
    LookupDialog::showEvent(event);
    if (!event->spontaneous())
        focusWordBox();
}

void TF_PesquisaMultiplaSelecao7::search()
{
    searchInCurrentStatement();
    const int rows = rowCountUpToTwo();
    if (rows == 1) {
        // The one row left is what the user looked for: marked and returned at once.
        markRows(m_markField, Marking::SelectAll);
        B_OKClick();
    } else if (rows == 2) {
        makeFirstRowCurrent();
    }
}

void TF_PesquisaMultiplaSelecao7::b_SelecionarTodosClick()
{
    markRows(m_markField, Marking::SelectAll);
}

void TF_PesquisaMultiplaSelecao7::b_DesmarcarTodosClick()
{
    markRows(m_markField, Marking::ClearAll);
}

void TF_PesquisaMultiplaSelecao7::b_InverterSelecaoClick()
{
    markRows(m_markField, Marking::Invert);
}

QStringList TF_PesquisaMultiplaSelecao7::collectKeys(int resultField) const
{
    QStringList keys;
    if (cdsMain.isEmpty())
        return keys;
    const int mark = cdsMain.fieldByName(kSel).index();
    const int key = cdsMain.field(resultField).index();
    for (int row = 0; row < cdsMain.rowCount(); ++row)
        if (db::valueAsDouble(cdsMain.cell(row, mark), kSel) == 1.0)
            keys << db::valueAsString(cdsMain.cell(row, key));
    return keys;
}

} // namespace r13::search
