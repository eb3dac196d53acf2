#include "framework/U_Preview7.h"

#include "formats/FormatSettings.h"
#include "framework/NumEdit.h"
#include "framework/PreviewFind.h"
#include "framework/PreviewIcons.h"
#include "framework/PreviewPrint.h"
#include "framework/PreviewThumbnails.h"
#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageViewer.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"
#include "ui/Palette.h"
#include "ui/QtTranslations.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlacement.h"
#include "ui_U_Preview7.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace r13::framework {

QPointer<TCF_Preview7> CF_Preview7;

namespace {

using reporting::PageViewer;

// Page Up and Page Down move this many scroll steps inside a page.
constexpr int StepsPerPage = 10;
// How long a shown preview waits for its activation before it generates its pages regardless.
constexpr int ActivationWait = 250;

// value as the general number format writes it: up to 15 significant digits, exponent beyond.
QString generalNumberText(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1String("e+"), QLatin1String("E"));
    text.replace(QLatin1String("e-"), QLatin1String("E-"));
    text.replace(QLatin1Char('.'), formats::formatSettings().decimalSeparator);
    return text;
}

// The page number typed: the field's value must be a whole number that fits 32 bits.
int pageNumberOf(double value)
{
    const QString text = generalNumberText(value);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um número inteiro válido.").arg(text).toStdString());
    return page;
}

bool isExactlyCtrl(Qt::KeyboardModifiers shift)
{
    // The keypad's Home and End carry the keypad flag; it is no modifier key.
    return (shift & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

TCF_Preview7::TCF_Preview7(QWidget *parent) : QDialog(parent), m_form(std::make_unique<Ui::TCF_Preview7>())
{
    m_form->setupUi(this);
    m_title = windowTitle();
    ui::neverQuitsTheHost(this);
    ui::useBrazilianLocale(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setUpControls();
    createPopupMenu();
    connectHandlers();
    addThumbnailsAndFindBar();
}

TCF_Preview7::~TCF_Preview7() = default;

QToolButton *TCF_Preview7::B_Sair() const
{
    return m_form->B_Sair;
}

QToolButton *TCF_Preview7::B_Imprime() const
{
    return m_form->B_Imprime;
}

QToolButton *TCF_Preview7::SpeedButton3() const
{
    return m_form->SpeedButton3;
}

QToolButton *TCF_Preview7::SpeedButton4() const
{
    return m_form->SpeedButton4;
}

QToolButton *TCF_Preview7::SpeedButton5() const
{
    return m_form->SpeedButton5;
}

QToolButton *TCF_Preview7::SpeedButton6() const
{
    return m_form->SpeedButton6;
}

TNumEdit *TCF_Preview7::NumEdit1() const
{
    return m_form->NumEdit1;
}

QComboBox *TCF_Preview7::AdrockComboBox1() const
{
    return m_form->AdrockComboBox1;
}

PageViewer *TCF_Preview7::ppViewer1() const
{
    return m_form->ppViewer1;
}

QLabel *TCF_Preview7::L_Status() const
{
    return m_form->L_Status;
}

void TCF_Preview7::setUpControls()
{
    for (QToolButton *button : {B_Sair(), B_Imprime()})
        ui::setPaletteColor(button, QPalette::ButtonText, ui::navy());
    B_Sair()->setIcon(previewIcon(PreviewIcon::Exit));
    B_Imprime()->setIcon(previewIcon(PreviewIcon::Printer));
    // Abrir looks like Imprime and sits beside it.
    m_abrir = new QToolButton(m_form->ToolBar1);
    m_abrir->setObjectName(QStringLiteral("B_Abrir"));
    m_abrir->setText(QStringLiteral("&Abrir"));
    m_abrir->setToolTip(QStringLiteral("Abrir um relatório salvo em arquivo"));
    for (const char *property : {"minimumSize", "maximumSize", "font", "focusPolicy", "iconSize",
                                 "toolButtonStyle", "autoRaise", "palette"})
        m_abrir->setProperty(property, B_Imprime()->property(property));
    m_abrir->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_form->ToolBar1Row->insertWidget(m_form->ToolBar1Row->indexOf(B_Imprime()) + 1, m_abrir);
    SpeedButton3()->setIcon(previewIcon(PreviewIcon::FirstPage));
    SpeedButton4()->setIcon(previewIcon(PreviewIcon::PriorPage));
    SpeedButton5()->setIcon(previewIcon(PreviewIcon::NextPage));
    SpeedButton6()->setIcon(previewIcon(PreviewIcon::LastPage));
    ui::setPaletteColor(m_form->Label2, QPalette::WindowText, ui::navy());
    ui::setPaletteColor(m_form->Label3, QPalette::WindowText, ui::navy());
    ui::setPaletteColor(L_Status(), QPalette::WindowText, Qt::black);

    // Esc in the open zoom list closes the list, not the window.
    AdrockComboBox1()->view()->installEventFilter(this);

    TNumEdit *field = NumEdit1();
    field->setAlignment(Qt::AlignHCenter);
    field->setDecimals(0);
    field->setShowSeparator(true);
    field->setValue(1);
    // The field refuses what does not fit its width: leave room for page 99.999.
    const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const int needed = field->fontMetrics().horizontalAdvance(QStringLiteral("99.999")) + frame + 8;
    field->setFixedWidth(qMax(field->minimumWidth(), needed));
}

void TCF_Preview7::addThumbnailsAndFindBar()
{
    auto *column = qobject_cast<QBoxLayout *>(layout());
    PageViewer *viewer = ppViewer1();
    const int at = column->indexOf(viewer);
    column->removeWidget(viewer);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_thumbnails = new PreviewThumbnails(viewer, this);
    row->addWidget(m_thumbnails);
    row->addWidget(viewer, 1);
    column->insertLayout(at, row, 1);
    m_find = new PreviewFind(viewer, this);
    column->insertWidget(at + 1, m_find);
    // Closing the bar gives the keys back to the page field.
    connect(m_find, &PreviewFind::closed, this, [this] { NumEdit1()->setFocus(Qt::OtherFocusReason); });
}

void TCF_Preview7::createPopupMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto addItem = [this](const char *name, const QString &caption, const QKeySequence &shortcut,
                                void (TCF_Preview7::*handler)(QObject *)) {
        QAction *item = m_popupMenu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(shortcut);
        // Also on the window itself, so that the shortcuts work while the menu is closed.
        addAction(item);
        connect(item, &QAction::triggered, this,
                ui::guarded([this, item, handler] { (this->*handler)(item); }));
    };
    addItem("Imprime1", QStringLiteral("Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
            &TCF_Preview7::Imprime1Click);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    addItem("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(QStringLiteral("Ctrl+G")),
            &TCF_Preview7::Irparapgina1Click);
    addItem("Zoom1", QStringLiteral("Zoom"), QKeySequence(QStringLiteral("Ctrl+Z")),
            &TCF_Preview7::Zoom1Click);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    addItem("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TCF_Preview7::Sair1Click);
}

void TCF_Preview7::connectHandlers()
{
    const auto bindClick = [this](QToolButton *button, void (TCF_Preview7::*handler)(QObject *)) {
        connect(button, &QToolButton::clicked, this,
                ui::guarded([this, button, handler] { (this->*handler)(button); }));
    };
    bindClick(B_Sair(), &TCF_Preview7::B_SairClick);
    bindClick(B_Imprime(), &TCF_Preview7::B_ImprimeClick);
    bindClick(B_Abrir(), &TCF_Preview7::B_AbrirClick);
    bindClick(SpeedButton3(), &TCF_Preview7::SpeedButton3Click);
    bindClick(SpeedButton4(), &TCF_Preview7::SpeedButton4Click);
    bindClick(SpeedButton5(), &TCF_Preview7::SpeedButton5Click);
    bindClick(SpeedButton6(), &TCF_Preview7::SpeedButton6Click);

    TNumEdit *field = NumEdit1();
    connect(field, &TNumEdit::entered, this, ui::guarded([this, field] { NumEdit1Enter(field); }));
    connect(field, &TNumEdit::exited, this, ui::guarded([this, field] { NumEdit1Exit(field); }));
    connect(field, &TNumEdit::keyDown, this, [this, field](QKeyEvent *key) {
        ui::runGuarded([&] { NumEdit1KeyDown(field, key->key(), key->modifiers()); });
    });
    PageViewer *viewer = ppViewer1();
    connect(viewer, &PageViewer::pageChanged, this,
            ui::guarded([this, viewer] { ppViewer1PageChange(viewer); }));
    connect(viewer, &PageViewer::statusChanged, this,
            ui::guarded([this, viewer] { ppViewer1StatusChange(viewer); }));
    // Only the user's choices: selecting an item from the code runs no handler.
    QComboBox *zoom = AdrockComboBox1();
    connect(zoom, qOverload<int>(&QComboBox::activated), this,
            ui::guarded([this, zoom] { AdrockComboBox1Change(zoom); }));
}

void TCF_Preview7::Execute(reporting::Report &report)
{
    const QPointer<TCF_Preview7> self(this);
    ppViewer1()->setReport(&report);
    // The window outlives the call (its release is deferred): it must not keep the report.
    const auto forget = qScopeGuard([self] {
        if (self)
            self->ppViewer1()->setReport(nullptr);
    });
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::ShowPages(std::shared_ptr<const reporting::PageSet> pages)
{
    ppViewer1()->setReport(nullptr);
    ppViewer1()->setPages(std::move(pages));
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

bool TCF_Preview7::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // The focus that arrives with the window's activation is no entry of the page field: give
    // it to the field once the window is active, so that its first entry generates the pages.
    if (event->type() == QEvent::WindowActivate && m_pageFieldPending)
        QTimer::singleShot(0, this, [this] { enterPageField(); });
    return handled;
}

bool TCF_Preview7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdrockComboBox1()->view() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    // Centred on the screen for when it is not maximised, not over the window that asked for it.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        ui::centreOnScreen(this);
    QDialog::showEvent(event);
    if (event->spontaneous()) // restored from minimised: not shown anew
        return;
    ui::runGuarded([this] { FormShow(this); });
    m_pageFieldPending = true;
    // Until then the window itself holds the focus, so that activation does not hand it to
    // the page field behind the field's back.
    setFocus(Qt::OtherFocusReason);
    // Without its activation the page field would never be entered and nothing generated.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isActiveWindow())
            activateWindow();
    });
    // Activation is the system's to give, and another window's modal progress may keep it: the
    // pages are generated all the same, and the field is entered when the window becomes active.
    QTimer::singleShot(ActivationWait, this, [this] {
        if (!m_pageFieldPending || !isVisible() || isActiveWindow())
            return;
        m_pageFieldPending = false;
        NumEdit1()->setFocus(Qt::OtherFocusReason);
        ui::runGuarded([this] { NumEdit1Enter(NumEdit1()); });
    });
}

void TCF_Preview7::enterPageField()
{
    if (!m_pageFieldPending || !isVisible() || !isActiveWindow())
        return;
    m_pageFieldPending = false;
    if (!NumEdit1()->hasFocus())
        NumEdit1()->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::contextMenuEvent(QContextMenuEvent *event)
{
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TCF_Preview7::FormShow(QObject *Sender)
{
    Q_UNUSED(Sender)
    m_executed = false;
    const QSignalBlocker quiet(AdrockComboBox1());
    AdrockComboBox1()->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject *Sender)
{
    Q_UNUSED(Sender)
    // Events processed while the pages are laid out (its progress) may bring the focus back.
    if (m_executed || m_generating)
        return;
    m_pageFieldPending = false;
    // Pages opened from a file have no report to generate.
    if (!ppViewer1()->report() && ppViewer1()->pageCount() > 0) {
        m_executed = true;
        return;
    }
    const QScopedValueRollback<bool> generating(m_generating, true);
    const ui::WaitCursor busy;
    try {
        ppViewer1()->generate();
    } catch (const ui::EAbort &) {
        // Cancelled: there is nothing to show.
        close();
        throw;
    }
    m_executed = true;
}

void TCF_Preview7::NumEdit1Exit(QObject *Sender)
{
    Q_UNUSED(Sender)
    PageViewer *viewer = ppViewer1();
    const int page = pageNumberOf(NumEdit1()->Value());
    const int count = viewer->pageCount();
    if (count > 0 && (page < 1 || page > count)) {
        // The page shown stays; the field shows it again before the message takes the focus,
        // whose leaving the field would otherwise ask the same again.
        ppViewer1PageChange(viewer);
        ui::showMessage(
            ui::MessageKind::Warning,
            QStringLiteral("A página %1 não existe: o relatório tem %2.")
                .arg(page)
                .arg(count == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(count)));
        NumEdit1()->setFocus(Qt::OtherFocusReason);
        return;
    }
    viewer->gotoPage(page);
}

void TCF_Preview7::NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)
{
    PageViewer *viewer = ppViewer1();
    const int vertical = viewer->verticalPosition();
    const int horizontal = viewer->horizontalPosition();
    // The last scroll position of the page: its range minus the visible height, never below 0,
    // so that in a whole-page view Page Up and Page Down turn pages at once.
    const int bottom = viewer->verticalBottom();
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        if (vertical != 0) {
            viewer->setVerticalPosition(vertical - StepsPerPage * viewer->verticalStep());
        } else {
            viewer->priorPage();
            viewer->setVerticalPosition(viewer->verticalBottom());
        }
        break;
    case Qt::Key_PageDown:
        if (vertical == bottom) {
            viewer->nextPage();
            viewer->setVerticalPosition(0);
        } else {
            viewer->setVerticalPosition(vertical + StepsPerPage * viewer->verticalStep());
        }
        break;
    case Qt::Key_Home:
        if (isExactlyCtrl(Shift))
            viewer->firstPage();
        else
            viewer->setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (isExactlyCtrl(Shift))
            viewer->lastPage();
        else
            viewer->setVerticalPosition(bottom);
        break;
    case Qt::Key_Left:
        viewer->setHorizontalPosition(horizontal - viewer->horizontalStep());
        break;
    case Qt::Key_Right:
        viewer->setHorizontalPosition(horizontal + viewer->horizontalStep());
        break;
    case Qt::Key_Up:
        viewer->setVerticalPosition(vertical - viewer->verticalStep());
        break;
    case Qt::Key_Down:
        viewer->setVerticalPosition(vertical + viewer->verticalStep());
        break;
    default:
        break;
    }
}

void TCF_Preview7::ppViewer1PageChange(QObject *Sender)
{
    Q_UNUSED(Sender)
    NumEdit1()->setValue(ppViewer1()->absolutePageNo());
}

void TCF_Preview7::ppViewer1StatusChange(QObject *Sender)
{
    Q_UNUSED(Sender)
    L_Status()->setText(ppViewer1()->status());
    // Generation runs without returning to the event loop: show its progress now.
    L_Status()->repaint();
}

void TCF_Preview7::AdrockComboBox1Change(QObject *Sender)
{
    Q_UNUSED(Sender)
    PageViewer *viewer = ppViewer1();
    const QString item = AdrockComboBox1()->currentText();
    const auto percentOf = [&item]() -> int {
        if (item == QLatin1String("Tamanho Normal"))
            return 100;
        for (const int percent : {10, 25, 50, 75, 100, 150})
            if (item == QStringLiteral("%1%").arg(percent))
                return percent;
        return 0;
    };
    if (item == QStringLiteral("Largura da Página"))
        viewer->setZoomSetting(PageViewer::ZoomSetting::PageWidth);
    else if (item == QStringLiteral("Página Inteira"))
        viewer->setZoomSetting(PageViewer::ZoomSetting::WholePage);
    else if (const int percent = percentOf(); percent > 0)
        viewer->setZoomPercentage(percent);
    NumEdit1()->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::SpeedButton3Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    ppViewer1()->firstPage();
}

void TCF_Preview7::SpeedButton4Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    ppViewer1()->priorPage();
}

void TCF_Preview7::SpeedButton5Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    ppViewer1()->nextPage();
}

void TCF_Preview7::SpeedButton6Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    ppViewer1()->lastPage();
}

void TCF_Preview7::B_ImprimeClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    const std::shared_ptr<const reporting::PageSet> pages = ppViewer1()->pages();
    if (!pages || pages->pageCount() == 0)
        return;
    if (const std::optional<PrintRequest> request = askPrintRequest(this, pages->pageCount(), pages->title()))
        printPagesWithProgress(this, pages, *request);
}

void TCF_Preview7::setArchiveNote(const QString &note)
{
    setWindowTitle(note.isEmpty() ? m_title : m_title + QStringLiteral(" — ") + note);
}

void TCF_Preview7::B_AbrirClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    QString note;
    if (std::shared_ptr<reporting::PageSet> pages = askReportFile(this, &note)) {
        ppViewer1()->setPages(std::move(pages));
        setArchiveNote(note);
        m_executed = true;
    }
}

void TCF_Preview7::B_SairClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    close();
}

void TCF_Preview7::Imprime1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    B_Imprime()->click();
}

void TCF_Preview7::Irparapgina1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    NumEdit1()->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::Zoom1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    AdrockComboBox1()->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::Sair1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    B_Sair()->click();
}

} // namespace r13::framework
