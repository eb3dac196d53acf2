#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace r13::reporting {
class PageTextSearch;
class PageViewer;
} // namespace r13::reporting

namespace r13::framework {

// The preview's find bar. Ctrl+F opens it; Enter, F3 or its button go to the next hit,
// Shift+Enter, Shift+F3 or its button to the previous one (both wrap around); Esc or its close
// button close it. It searches the text of every page of the report shown, not only the page in
// view, a slice of pages between two events so that the window stays responsive on a long
// report; it shows the hit's page with the hit marked, and says "N de M" or
// "Nenhuma ocorrência de "X".".
class PreviewFind : public QWidget {
    Q_OBJECT

public:
    // The shortcuts go on `window`; the bar itself is hidden until opened.
    PreviewFind(reporting::PageViewer *viewer, QWidget *window);
    ~PreviewFind() override;

    QLineEdit *wordBox() const { return m_word; }
    QLabel *resultLabel() const { return m_result; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *closeButton() const { return m_close; }
    // True while pages remain to be read for the current word.
    bool searching() const;

    // Shows the bar with the word box focused and its text selected.
    void open();
    // Hides the bar and takes the mark off the page.
    void closeBar();
    // With no word yet these open the bar.
    void findNext();
    void findPrevious();

Q_SIGNALS:
    // The bar was closed by the user: the focus should go back where the keys belong.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Direction { None, Forward, Backward };

    void find(Direction direction);
    // A new search when the word or the viewer's pages changed since the last one.
    void restartIfStale();
    void scanSlice();
    // Goes to the hit a pending step asks for once the pages read so far decide it.
    void settle();
    void showResult();

    reporting::PageViewer *m_viewer;
    QLineEdit *m_word;
    QLabel *m_result;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
    std::unique_ptr<reporting::PageTextSearch> m_search;
    QTimer m_scanTimer;
    int m_current = -1;  // index into the hits; -1 before the first step of a search
    int m_startPage = 0; // the page in view when the search started, from 0
    Direction m_pending = Direction::None;
};

} // namespace r13::framework
