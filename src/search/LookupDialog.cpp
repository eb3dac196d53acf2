#include "search/LookupDialog.h"

#include "db/DataSetModel.h"
#include "db/FieldValue.h"
#include "search/LookupGridDelegate.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Keys.h"
#include "ui/Palette.h"
#include "ui/QtTranslations.h"
#include "ui/WaitCursor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace r13::search {

namespace {

// Rows the grid measures when it fits columns to their contents: enough to see typical widths
// without reading a large list.
constexpr int kRowsMeasuredForWidths = 200;

} // namespace

LookupDialog::LookupDialog(db::Connection &connection, QWidget *parent)
    : QDialog(parent), query(connection), cdsMain(query)
{
    ui::neverQuitsTheHost(this);
    ui::useBrazilianLocale(this);
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::setUpLookup(const LookupControls &controls, bool displaySorting)
{
    m_controls = controls;
    QTableView *grid = controls.grid;

    m_model = new db::DataSetModel(&cdsMain, this);
    m_delegate = new LookupGridDelegate(grid);
    grid->setItemDelegate(m_delegate);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move between rows.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setResizeContentsPrecision(kRowsMeasuredForWidths);
    if (displaySorting) {
        m_sortProxy = new QSortFilterProxyModel(this);
        m_sortProxy->setSortRole(Qt::EditRole);
        m_sortProxy->setSourceModel(m_model);
        grid->setModel(m_sortProxy);
        // No order until the user clicks a title: the statement's order first.
        grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        grid->setSortingEnabled(true);
    } else {
        grid->setModel(m_model);
    }
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_model->followCurrent(m_sortProxy ? m_sortProxy->mapToSource(current) : current);
            });
    connect(grid, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { gridDoubleClicked(); }));

    for (const QString &name : operatorNames())
        controls.operatorList->addItem(name);

    connect(controls.okButton, &QAbstractButton::clicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(controls.cancelButton, &QAbstractButton::clicked, this,
            ui::guarded([this] { B_CancelaClick(); }));
    connect(controls.searchButton, &QAbstractButton::clicked, this,
            ui::guarded([this] { B_LocalizaClick(); }));
    connect(controls.wordBox, &QLineEdit::textChanged, this,
            [this](const QString &text) { Word_SearchChange(text); });
    controls.wordBox->installEventFilter(this);
    controls.searchButton->setEnabled(!controls.wordBox->text().isEmpty());
    createMenus();
}

void LookupDialog::createMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // F3 is a real shortcut of the window. Enter and Esc are only shown in the menus: the keys
    // themselves are read in keyPressEvent and eventFilter, so that Enter in the word box searches
    // and Enter elsewhere confirms without two shortcuts claiming the same key.
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    Pesquisar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Pesquisar1);
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK\tEnter"));
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela\tEsc"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { Cancela1Click(); }));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar\tEnter"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this] { Localizar1Click(); }));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    QTableView *grid = m_controls.grid;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &at) { PopupMenu1->popup(grid->viewport()->mapToGlobal(at)); });
    QLineEdit *word = m_controls.wordBox;
    word->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(word, &QWidget::customContextMenuRequested, this,
            [this, word](const QPoint &at) { PopupMenu2->popup(word->mapToGlobal(at)); });
}

void LookupDialog::B_OKClick()
{
    accept();
}

void LookupDialog::B_CancelaClick()
{
    reject();
}

void LookupDialog::B_LocalizaClick()
{
    search();
}

void LookupDialog::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_LocalizaClick();
}

void LookupDialog::OK1Click()
{
    B_OKClick();
}

void LookupDialog::Cancela1Click()
{
    B_CancelaClick();
}

void LookupDialog::Localizar1Click()
{
    B_LocalizaClick();
    // The search may have confirmed the dialog (one row): then there is nothing to move to.
    if (isVisible())
        m_controls.grid->setFocus(Qt::OtherFocusReason);
}

void LookupDialog::Word_SearchChange(const QString &text)
{
    m_controls.searchButton->setEnabled(!text.isEmpty());
}

void LookupDialog::gridDoubleClicked()
{
    if (!cdsMain.isEmpty())
        B_OKClick();
}

void LookupDialog::loadStatement(const QStringList &lines)
{
    cdsMain.close();
    query.setSql(lines);
    try {
        cdsMain.open();
    } catch (...) {
        afterOpen();
        throw;
    }
    afterOpen();
}

void LookupDialog::searchInCurrentStatement()
{
    ui::WaitCursor wait;
    cdsMain.close();
    QStringList lines = query.sql();
    replaceWhereClause(lines, currentWhereLine());
    loadStatement(lines);
}

CaseOption LookupDialog::caseOption() const
{
    if (m_controls.lowerCase->isChecked())
        return CaseOption::Lower;
    if (m_controls.exactCase->isChecked())
        return CaseOption::Exact;
    return CaseOption::Upper;
}

QString LookupDialog::currentWhereLine() const
{
    return whereLine(caseOption(), m_controls.columnList->currentText(),
                     m_controls.operatorList->currentText(), m_controls.wordBox->text());
}

void LookupDialog::fillColumnList()
{
    m_controls.columnList->clear();
    m_controls.columnList->addItems(cdsMain.fieldNames());
}

bool LookupDialog::removeColumnEntry(const QString &nameInCapitals)
{
    QComboBox *list = m_controls.columnList;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).toUpper() != nameInCapitals)
            continue;
        const bool wasSelected = list->currentIndex() == i;
        list->removeItem(i);
        if (wasSelected)
            list->setCurrentIndex(list->count() > 0 ? 0 : -1);
        return true;
    }
    return false;
}

void LookupDialog::selectColumnEntry(int index)
{
    QComboBox *list = m_controls.columnList;
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : (list->count() > 0 ? 0 : -1));
}

void LookupDialog::selectOperatorEntry(int index)
{
    QComboBox *list = m_controls.operatorList;
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int LookupDialog::gridRowOf(int dataSetRow) const
{
    if (!m_sortProxy)
        return dataSetRow;
    return m_sortProxy->mapFromSource(m_model->index(dataSetRow, 0)).row();
}

void LookupDialog::resetDisplayOrder()
{
    if (m_sortProxy)
        m_controls.grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void LookupDialog::makeFirstRowCurrent()
{
    if (cdsMain.isEmpty())
        return;
    cdsMain.first();
    QTableView *grid = m_controls.grid;
    int column = 0;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex cell = grid->model()->index(gridRowOf(0), column);
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}

void LookupDialog::markRows(int markField, Marking marking)
{
    if (markField < 0 || cdsMain.isEmpty())
        return;
    for (int row = 0; row < cdsMain.rowCount(); ++row) {
        int value = 1;
        if (marking == Marking::ClearAll)
            value = 0;
        else if (marking == Marking::Invert)
            value = db::valueAsDouble(cdsMain.cell(row, markField), QStringLiteral("SEL")) != 0.0 ? 0 : 1;
        cdsMain.setCell(row, markField, value);
    }
}

void LookupDialog::setMarkColumn(int field)
{
    m_model->setCheckColumn(field);
}

void LookupDialog::setActiveColourColumn(int field)
{
    m_delegate->setActiveColumn(field);
}

void LookupDialog::fitColumnsToContents()
{
    QHeaderView *header = m_controls.grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    m_controls.grid->resizeColumnsToContents();
}

void LookupDialog::stretchColumns()
{
    m_controls.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void LookupDialog::focusWordBox()
{
    m_controls.wordBox->setFocus(Qt::OtherFocusReason);
    m_controls.wordBox->selectAll();
}

void LookupDialog::startUse(const QString &statement)
{
    if (statement != m_lastStatement)
        m_controls.wordBox->clear();
    m_lastStatement = statement;
}

void LookupDialog::paintToolStrip(QWidget *strip, const QList<QAbstractButton *> &buttons)
{
    ui::paintWhite(strip);
    for (QAbstractButton *button : buttons) {
        // A disabled button keeps its grey caption.
        QPalette navy = button->palette();
        navy.setColor(QPalette::Active, QPalette::ButtonText, ui::navy());
        navy.setColor(QPalette::Inactive, QPalette::ButtonText, ui::navy());
        button->setPalette(navy);
    }
}

void LookupDialog::keyPressEvent(QKeyEvent *event)
{
    if (ui::isEnterKey(event)) {
        ui::runGuarded([this] { OK1Click(); });
        return;
    }
    QDialog::keyPressEvent(event); // Esc cancels
}

bool LookupDialog::Word_SearchKeyDown(const QKeyEvent *event)
{
    if (!ui::isEnterKey(event))
        return false;
    ui::runGuarded([this] { Localizar1Click(); });
    return true;
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.wordBox && event->type() == QEvent::KeyPress &&
        Word_SearchKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace r13::search
