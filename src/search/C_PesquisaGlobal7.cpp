#include "search/C_PesquisaGlobal7.h"

#include "ui/EventGuard.h"
#include "ui/WaitCursor.h"
#include "ui_C_PesquisaGlobal7.h"

#include <QAction>
#include <QHeaderView>
#include <QShowEvent>

namespace r13::search {

QPointer<TF_PesquisaGlobal7> F_PesquisaGlobal7;

namespace {

const QString kRowId = QStringLiteral("ROWID");

} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(db::Connection &connection, QWidget *parent)
    : LookupDialog(connection, parent), m_form(std::make_unique<Ui::TF_PesquisaGlobal7>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    paintToolStrip(m_form->ToolBarStrip,
                   {m_form->B_OK, m_form->B_Cancela, m_form->B_Localiza, m_form->B_Tabela});
    QHeaderView *titles = m_form->DBGrid1->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);

    setUpLookup({m_form->DBGrid1, m_form->ComboBox1, m_form->ComboBox2, m_form->Word_Search,
                 m_form->RadioMaiuscula, m_form->RadioMinuscula, m_form->RadioIdentico, m_form->B_OK,
                 m_form->B_Cancela, m_form->B_Localiza},
                false);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { ui::runGuarded([this, column] { DBGrid1TitleClick(column); }); });
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    QVariant result;
    try {
        m_style = Style;
        startUse(SQL);
        loadStatement(selectionStatement(SQL, OrderField));
        const bool wordSearch = Style == pgWordSearch;
        m_form->B_Localiza->setVisible(wordSearch);
        m_form->Panel1->setVisible(wordSearch);
        Pesquisar1->setEnabled(wordSearch);
        if (wordSearch) {
            fillColumnList();
            selectColumnEntry(DefaultField - 1);
            removeColumnEntry(kRowId);
            selectOperatorEntry(DefaultOperator - 1);
        }
        if (exec() == QDialog::Accepted && cdsMain.currentRow() >= 0)
            result = cdsMain.cell(cdsMain.currentRow(), cdsMain.field(ResultField - 1).index());
    } catch (...) {
        cdsMain.close();
        throw;
    }
    cdsMain.close();
    return result;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    LookupDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_style == pgWordSearch)
        focusWordBox();
    else
        m_form->DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal7::search()
{
    searchInCurrentStatement();
    const int rows = rowCountUpToTwo();
    if (rows == 1)
        B_OKClick();
    else if (rows == 2)
        makeFirstRowCurrent();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= cdsMain.fieldCount())
        return;
    const QString name = cdsMain.column(column).name;
    ui::WaitCursor wait;
    QStringList lines = query.sql();
    replaceOrderClause(lines, name);
    loadStatement(lines);
    makeFirstRowCurrent();
}

void TF_PesquisaGlobal7::afterOpen()
{
    if (!cdsMain.isOpen())
        return;
    for (int i = 0; i < cdsMain.fieldCount(); ++i)
        m_form->DBGrid1->setColumnHidden(i, cdsMain.column(i).name.toUpper() == kRowId);
    fitColumnsToContents();
}

} // namespace r13::search
