#pragma once

#include "search/LookupDialog.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaMultiplaSelecao7;
}

namespace r13::search {

// Lookup dialog for picking several keys at once: the rows of a SELECT whose first column is the
// mark SEL, with a check box in front of each, the word search, and the marked rows' keys back.
// One instance per lookup, released by the caller.
class TF_PesquisaMultiplaSelecao7 : public LookupDialog {
    Q_OBJECT

public:
    // Reads through `connection`, which must outlive the dialog.
    explicit TF_PesquisaMultiplaSelecao7(db::Connection &connection, QWidget *parent = nullptr);
    ~TF_PesquisaMultiplaSelecao7() override;

    // Shows the dialog modally. ResultField is the 0-based index of the key column (SEL is 0),
    // DefaultField the 0-based index of the preselected search column counted with SEL,
    // DefaultOperator a 1-based position in the operator list, OrderField a column to order by
    // (empty: the statement's order). On OK the keys of the marked rows in the statement's order
    // (empty when none is marked); on cancel the null list. Errors while the statement loads or
    // the keys are read reach the caller (DbError, std::runtime_error for too many columns).
    std::optional<QStringList> Open(const QString &SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, const QString &OrderField = QString());

    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // Columns the grid holds, SEL included.
    static constexpr int kMaxColumns = 10;

protected:
    void search() override;
    void gridDoubleClicked() override {}
    void afterOpen() override;
    void showEvent(QShowEvent *event) override;

private:
    void prepare(const QString &sql, int defaultField, int defaultOperator, const QString &orderField);
    QStringList collectKeys(int resultField) const;

    std::unique_ptr<Ui::TF_PesquisaMultiplaSelecao7> m_form;
    int m_markField = -1; // field index of SEL, or -1
};

} // namespace r13::search
