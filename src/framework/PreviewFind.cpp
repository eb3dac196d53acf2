#include "framework/PreviewFind.h"

#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageTextSearch.h"
#include "reporting/viewer/PageViewer.h"
#include "ui/EventGuard.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace r13::framework {

namespace {

// Reading pages for this long at a time keeps typing and painting smooth.
constexpr int SliceMilliseconds = 15;
constexpr int PagesPerStep = 8;

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

PreviewFind::PreviewFind(reporting::PageViewer *viewer, QWidget *window)
    : QWidget(window), m_viewer(viewer), m_word(new QLineEdit(this)), m_result(new QLabel(this)),
      m_previous(new QToolButton(this)), m_next(new QToolButton(this)), m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("Localizar:"), this);
    caption->setBuddy(m_word);
    row->addWidget(caption);
    m_word->setObjectName(QStringLiteral("FindWord"));
    m_word->setToolTip(QStringLiteral("Texto a localizar em todas as páginas"));
    m_word->setClearButtonEnabled(true);
    m_word->setMinimumWidth(220);
    m_word->installEventFilter(this);
    row->addWidget(m_word);
    const auto setUpButton = [this, row](QToolButton *button, const char *name, QStyle::StandardPixmap icon,
                                         const QString &hint) {
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    };
    setUpButton(m_previous, "FindPrevious", QStyle::SP_ArrowUp,
                QStringLiteral("Ocorrência anterior (Shift+F3)"));
    setUpButton(m_next, "FindNext", QStyle::SP_ArrowDown, QStringLiteral("Próxima ocorrência (F3)"));
    m_result->setObjectName(QStringLiteral("FindResult"));
    m_result->setMinimumWidth(180);
    row->addWidget(m_result);
    row->addStretch(1);
    setUpButton(m_close, "FindClose", QStyle::SP_DialogCloseButton, QStringLiteral("Fechar a busca (Esc)"));
    hide();

    connect(m_next, &QToolButton::clicked, this, ui::guarded([this] { findNext(); }));
    connect(m_previous, &QToolButton::clicked, this, ui::guarded([this] { findPrevious(); }));
    connect(m_close, &QToolButton::clicked, this, ui::guarded([this] {
                closeBar();
                Q_EMIT closed();
            }));
    m_scanTimer.setInterval(0);
    connect(&m_scanTimer, &QTimer::timeout, this, ui::guarded([this] { scanSlice(); }));

    const auto addShortcut = [this, window](const char *name, const QKeySequence &keys,
                                            void (PreviewFind::*run)()) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded([this, run] { (this->*run)(); }));
    };
    addShortcut("Localizar", QKeySequence(QStringLiteral("Ctrl+F")), &PreviewFind::open);
    addShortcut("LocalizarProxima", QKeySequence(Qt::Key_F3), &PreviewFind::findNext);
    addShortcut("LocalizarAnterior", QKeySequence(QStringLiteral("Shift+F3")), &PreviewFind::findPrevious);
}

PreviewFind::~PreviewFind() = default;

bool PreviewFind::searching() const
{
    return m_search && !m_search->finished();
}

void PreviewFind::open()
{
    show();
    m_word->setFocus(Qt::ShortcutFocusReason);
    m_word->selectAll();
}

void PreviewFind::closeBar()
{
    hide();
    m_pending = Direction::None;
    m_viewer->clearMarkedArea();
}

void PreviewFind::findNext()
{
    find(Direction::Forward);
}

void PreviewFind::findPrevious()
{
    find(Direction::Backward);
}

void PreviewFind::find(Direction direction)
{
    if (m_word->text().trimmed().isEmpty()) {
        open();
        return;
    }
    if (isHidden())
        show();
    restartIfStale();
    m_pending = direction;
    settle();
}

void PreviewFind::restartIfStale()
{
    const QString word = m_word->text().trimmed();
    if (m_search && m_search->word() == word && m_search->pages() == m_viewer->pages())
        return;
    m_viewer->clearMarkedArea();
    m_search = std::make_unique<reporting::PageTextSearch>(m_viewer->pages(), word);
    m_current = -1;
    m_startPage = std::max(0, m_viewer->absolutePageNo() - 1);
    if (!m_search->finished())
        m_scanTimer.start();
}

void PreviewFind::scanSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (!m_search->scan(PagesPerStep) && slice.elapsed() < SliceMilliseconds) {
    }
    if (m_search->finished())
        m_scanTimer.stop();
    settle();
    showResult();
}

void PreviewFind::settle()
{
    if (m_pending == Direction::None || !m_search)
        return;
    const auto &hits = m_search->hits();
    const int count = int(hits.size());
    const bool done = m_search->finished();
    int target = -1;
    if (m_pending == Direction::Forward) {
        // Pages are read in order: a hit at or after the start is the first one there.
        target = m_current < 0 ? m_search->firstHitFrom(m_startPage)
                               : (m_current + 1 < count ? m_current + 1 : -1);
        if (target < 0 && !done)
            return; // not read that far yet
        if (target < 0 && count > 0)
            target = 0; // past the last hit: from the top again
    } else {
        if (m_current < 0) {
            if (!done && m_search->scannedPages() <= m_startPage)
                return;
            target = m_search->lastHitUpTo(m_startPage);
        } else {
            target = m_current - 1;
        }
        if (target < 0 && !done)
            return;
        if (target < 0 && count > 0)
            target = count - 1;
    }
    m_pending = Direction::None;
    m_current = target;
    if (target >= 0) {
        const reporting::PageTextSearch::Hit hit = hits[size_t(target)];
        m_viewer->showMarkedArea(hit.page + 1, m_search->rectOf(hit));
    }
    showResult();
}

void PreviewFind::showResult()
{
    if (!m_search) {
        m_result->clear();
        return;
    }
    const int count = int(m_search->hits().size());
    const bool done = m_search->finished();
    if (done && count == 0)
        m_result->setText(QStringLiteral("Nenhuma ocorrência de \"%1\".").arg(m_search->word()));
    else if (m_current < 0)
        m_result->setText(done ? QString() : QStringLiteral("Localizando..."));
    else
        m_result->setText(QStringLiteral("%1 de %2%3")
                              .arg(m_current + 1)
                              .arg(count)
                              .arg(done ? QString() : QStringLiteral("...")));
}

bool PreviewFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_word)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Esc and Enter belong to the word box here, not to the window's shortcuts.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || isEnter(key)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            ui::runGuarded([this] {
                closeBar();
                Q_EMIT closed();
            });
            return true;
        }
        if (isEnter(key)) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            ui::runGuarded([this, back] { back ? findPrevious() : findNext(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace r13::framework
