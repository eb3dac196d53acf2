#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace Ui {
class TCF_Preview7;
}

namespace r13::reporting {
class PageSet;
class PageViewer;
class Report;
} // namespace r13::reporting

namespace r13::framework {

class PreviewFind;
class PreviewThumbnails;
class TNumEdit;

// The modal window that shows a report on screen: closing, printing, paging and zooming from
// the tool bar, a page-number field that also drives the keyboard navigation, a status line and
// a right-click menu whose shortcuts work anywhere in the window, a strip of page thumbnails
// and a find bar (Ctrl+F, F3). The pages are generated lazily, the first time the page field
// takes the focus after the window is shown.
class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);
    ~TCF_Preview7() override;

    // Shows report maximised and modally; returns when the window closes. The caller prepares
    // the report (rows, handlers) beforehand; it must outlive the call and is not kept after it.
    void Execute(reporting::Report &report);

    // Shows pages laid out before (a saved report file) the way Execute shows a report.
    void ShowPages(std::shared_ptr<const reporting::PageSet> pages);

    // A note on the pages shown, after the window's title ("arquivo sem soma de verificação ...");
    // empty for none.
    void setArchiveNote(const QString &note);

    // True once the report has been generated into the viewer since the window was last shown.
    bool Executed() const { return m_executed; }

    QToolButton *B_Sair() const;
    QToolButton *B_Imprime() const;
    // Opens a saved report file in this window.
    QToolButton *B_Abrir() const { return m_abrir; }
    QToolButton *SpeedButton3() const;
    QToolButton *SpeedButton4() const;
    QToolButton *SpeedButton5() const;
    QToolButton *SpeedButton6() const;
    TNumEdit *NumEdit1() const;
    QComboBox *AdrockComboBox1() const;
    reporting::PageViewer *ppViewer1() const;
    QLabel *L_Status() const;
    QMenu *PopupMenu1() const { return m_popupMenu; }
    // The strip of small pages beside the page, and the find bar above the status line.
    PreviewThumbnails *Thumbnails() const { return m_thumbnails; }
    PreviewFind *FindBar() const { return m_find; }

    // Window shown: nothing generated yet; the zoom list shows page width, as the viewer starts.
    void FormShow(QObject *Sender);
    // Page field entered: generates the report's pages the first time after the window is shown.
    // Errors of the report propagate; a generation cancelled (EAbort) closes the window.
    void NumEdit1Enter(QObject *Sender);
    // Page field left (and Enter in it): shows the page typed. A number outside the report says so
    // and the page shown stays; a value that is not a whole number fitting 32 bits throws a
    // conversion error and the page shown stays.
    void NumEdit1Exit(QObject *Sender);
    // Navigation keys of the page field (Enter, Page Up/Down, Home, End, arrows). Key is a
    // Qt::Key; the field still processes the key afterwards.
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    // Applies the zoom named by the chosen item, then puts the focus in the page field.
    void AdrockComboBox1Change(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    // The print dialog (a printer, a PDF file or a report file; a page range), then the printing.
    // Printing errors propagate.
    void B_ImprimeClick(QObject *Sender);
    // Asks for a report file and shows its pages instead. Reading errors propagate.
    void B_AbrirClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setUpControls();
    void createPopupMenu();
    void connectHandlers();
    void enterPageField();
    void addThumbnailsAndFindBar();

    std::unique_ptr<Ui::TCF_Preview7> m_form;
    QMenu *m_popupMenu = nullptr;
    PreviewThumbnails *m_thumbnails = nullptr;
    PreviewFind *m_find = nullptr;
    QToolButton *m_abrir = nullptr;
    QString m_title; // without the archive's note
    bool m_executed = false;
    bool m_generating = false;
    // Set on show until the page field has had its first entry.
    bool m_pageFieldPending = false;
};

// The preview window being shown, while a caller runs it; null otherwise.
extern QPointer<TCF_Preview7> CF_Preview7;

} // namespace r13::framework
