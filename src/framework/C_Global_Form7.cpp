#include "framework/C_Global_Form7.h"

#include "db/DataSet.h"
#include "ui/Application.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Palette.h"
#include "ui/QtTranslations.h"
#include "ui/WindowPlacement.h"
#include "ui_C_Global_Form7.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>

namespace r13::framework {

namespace {

constexpr int toolBarStripHeight = 37;
constexpr int topSpacerHeight = 5;
constexpr int toolBarTop = 5;
constexpr int toolBarHeight = 30;
constexpr int bevelHeight = 3;

// An editor open in a grid cell keeps its Enter: the view commits the cell and closes it.
bool isCellEditor(const QWidget *focus)
{
    for (const QWidget *w = focus->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

bool isCtrlEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_form(std::make_unique<Ui::TCF_Global_Form7>())
{
    m_form->setupUi(this);
    ui::neverQuitsTheHost(this);
    ui::useBrazilianLocale(this);
    ui::paintWhite(m_form->Panel_ToolBar);
    ui::paintWhite(m_form->Panel_TopToolBar);
    ui::paintWhite(m_form->ToolBar1);
    ui::paintWhite(m_form->Panel_Separator_1);
    // Key preview: a filter on the application sees key presses before the focused control.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() = default;

QWidget *TCF_Global_Form7::Panel_ToolBar() const
{
    return m_form->Panel_ToolBar;
}

QWidget *TCF_Global_Form7::ToolBar1() const
{
    return m_form->ToolBar1;
}

void TCF_Global_Form7::addToolBarItem(QWidget *item)
{
    // The last layout item is the stretch that keeps the buttons to the left.
    m_form->ToolBar1Layout->insertWidget(m_form->ToolBar1Layout->count() - 1, item);
}

void TCF_Global_Form7::FormKeyPress(QObject *Sender, QChar &Key)
{
    Q_UNUSED(Sender)
    if (Key != QLatin1Char('\r'))
        return;
    if (auto *grid = qobject_cast<QTableView *>(focusWidget())) {
        selectNextColumn(grid);
        return;
    }
    Key = QChar();
    focusNextPrevChild(true);
}

void TCF_Global_Form7::SetFlagField(db::DataSet &DataSet, const QStringList &Field,
                                    db::ProviderFlags Flags) const
{
    for (const QString &name : Field) {
        db::Field &field = DataSet.fieldByName(name);
        field.setProviderFlags(Flags);
        field.setRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(db::DataSet &DataSet, const QStringList &Keys) const
{
    if (Keys.isEmpty())
        return;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        db::Field &field = DataSet.field(i);
        if (Keys.contains(field.fieldName(), Qt::CaseSensitive)) {
            field.setProviderFlags(db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfInKey);
        } else {
            db::ProviderFlags flags = field.providerFlags();
            flags.setFlag(db::pfInWhere, false);
            field.setProviderFlags(flags);
        }
    }
}

void TCF_Global_Form7::selectNextColumn(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    const QModelIndex root = grid->rootIndex();
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (row >= model->rowCount(root))
        return;
    // Columns count as the user sees them: in visual order, hidden ones skipped.
    const QHeaderView *header = grid->horizontalHeader();
    const int columns = header->count();
    const int from = current.isValid() ? header->visualIndex(current.column()) : -1;
    for (int step = 1; step <= columns; ++step) {
        const int visual = (from + step) % columns;
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical)) {
            grid->setCurrentIndex(model->index(row, logical, root));
            return;
        }
    }
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Only the first delivery counts: an ignored key travels on to the parents, and each of
    // those deliveries passes this filter again.
    QWidget *focus = QApplication::focusWidget();
    if (watched != focus || !focus || focus->window() != this)
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // Enter leaves a memo for the next field; Ctrl+Enter is how a new line gets in.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(focus);
        memo && !memo->isReadOnly() && isCtrlEnter(keyEvent)) {
        memo->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (!ui::isEnterKey(keyEvent) || isCellEditor(focus))
        return false;
    QChar key = QLatin1Char('\r');
    FormKeyPress(watched, key);
    return key.isNull();
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // A window of the suite is closed with its Sair button, not with Escape.
    if (event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOutToolBarStrip();
}

void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    // Single fixed border: the size the window has when first shown is the size it keeps.
    if (!event->spontaneous())
        setFixedSize(size());
    // Centred on the screen, not over the library's invisible owner window; later showings keep
    // the place.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        ui::centreOnScreen(this);
    // The field that has the focus shows it from the start, not only after the first Tab: a
    // drop-down that looks unfocused would change its choice silently under an arrow key.
    setAttribute(Qt::WA_KeyboardFocusChange);
    ui::rememberActiveWindow(this);
    QDialog::showEvent(event);
}

void TCF_Global_Form7::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::rememberActiveWindow(this);
    QDialog::changeEvent(event);
}

void TCF_Global_Form7::layOutToolBarStrip()
{
    const int w = width();
    m_form->Panel_ToolBar->setGeometry(0, 0, w, toolBarStripHeight);
    m_form->Panel_TopToolBar->setGeometry(0, 0, w, topSpacerHeight);
    m_form->ToolBar1->setGeometry(0, toolBarTop, w, toolBarHeight);
    m_form->Bevel_Panel->setGeometry(0, toolBarStripHeight - bevelHeight, w, bevelHeight);
}

} // namespace r13::framework
