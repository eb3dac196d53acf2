#pragma once

#include "search/LookupDialog.h"
#include "search/TParametrosPesquisa.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaGlobal7Report;
}

namespace r13::search {

// The lookup dialog of the report windows (one shared instance from the library's start).
// Lists the rows of parametrosPesquisa.Sql, filters them by the active flag when the statement
// has one (red text for inactive rows), narrows them with the word search and returns the key of
// the chosen row, or with multiple selection the keys of the marked rows in the statement's order.
class TF_PesquisaGlobal7Report : public LookupDialog {
    Q_OBJECT

public:
    // Reads through `connection`, which must outlive the dialog.
    explicit TF_PesquisaGlobal7Report(db::Connection &connection, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    // Written by the caller before Open; back to its reset values after every Open.
    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog modally. On OK a list of keys (one key without multiple selection; possibly
    // empty with it). A null list on cancel and on any error (a statement the database rejects, too
    // many columns, no SEL column for the marks): then no window and no message.
    std::optional<QStringList> Open();

    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // Data columns the grid can show besides SEL and the active flag.
    static constexpr int kMaxDataColumns = 9;
    // Where the window opens: the top-left corner of its frame on the screen, pixels.
    static constexpr QPoint DesignedPosition{209, 128};

protected:
    void search() override;
    void gridDoubleClicked() override;
    void afterOpen() override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void prepare();
    QStringList collectKeys() const;
    void searchFromCheckBox();
    void resetParametros() { parametrosPesquisa = TParametrosPesquisa(); }

    std::unique_ptr<Ui::TF_PesquisaGlobal7Report> m_form;
    QString m_sql;           // the statement of the current use (the parameters may be reset)
    QString m_activeField;   // nomeCampoAtivo of the current use
    bool m_multiple = false; // utilizaMultiplasSelecao of the current use
    int m_markField = -1;    // field index of SEL, or -1
    int m_activeIndex = -1;  // field index of the active flag, or -1
    bool m_fitToContents = false;
    bool vAtualizandoCheck = false; // a search started by an active-filter box: never confirms
    bool m_openingSearch = false;   // the search of the showing: never confirms either
};

// The shared instance made by the library's start sequence (F_PesquisaGlobal7Report); null
// before it and after LibExit.
extern QPointer<TF_PesquisaGlobal7Report> F_PesquisaGlobal7Report;

} // namespace r13::search
