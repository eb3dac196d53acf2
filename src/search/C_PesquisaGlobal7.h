#pragma once

#include "search/LookupDialog.h"

#include <QPointer>
#include <QVariant>
#include <memory>

namespace Ui {
class TF_PesquisaGlobal7;
}

namespace r13::search {

// Search style of the lookup dialogs.
enum pgStyle : quint8 {
    pgSingle = 0,     // the list alone, without the word search
    pgWordSearch = 1, // the list with the word search
};

// The suite's lookup dialog for one key (one shared instance from the library's start). Lists
// the rows of the caller's SELECT in a plain grid, narrows them with the word search, orders them
// by a click on a column title (the statement is reopened with that ORDER BY) and returns the
// chosen row's key with the column's own type. A column named ROWID is never shown nor offered.
class TF_PesquisaGlobal7 : public LookupDialog {
    Q_OBJECT

public:
    // Reads through `connection`, which must outlive the dialog.
    explicit TF_PesquisaGlobal7(db::Connection &connection, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the dialog modally. ResultField and DefaultField are 1-based positions among the
    // statement's columns, DefaultOperator a 1-based position in the operator list, OrderField a
    // column to order by first (empty: the statement's order). Returns on OK the key column of
    // the current row (null when the list is empty), on cancel a null variant. Errors while the
    // statement loads reach the caller (DbError).
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = QString());

    void DBGrid1TitleClick(int column);

protected:
    void search() override;
    void afterOpen() override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal7> m_form;
    pgStyle m_style = pgWordSearch;
};

// The shared instance made by the library's start sequence (F_PesquisaGlobal7); null before it
// and after LibExit.
extern QPointer<TF_PesquisaGlobal7> F_PesquisaGlobal7;

} // namespace r13::search
