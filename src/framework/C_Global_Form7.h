#pragma once

#include "db/ProviderFlags.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QTableView;

namespace Ui {
class TCF_Global_Form7;
}

namespace r13::db {
class DataSet;
}

namespace r13::framework {

// Root window of the suite: the white tool-bar strip across the top and Enter moving on to the
// next field (Ctrl+Enter starts a new line in a memo). Derived windows place their own controls as children
// of the window at absolute positions in its client area (below the 37 px strip) and their command buttons on
// ToolBar1. Fixed size: whatever size the most derived window sets before it is first shown.
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    // Key preview: sees every character typed in the window before the focused control.
    // Enter (Key '\r') in a data grid selects the next column of the same row, wrapping to the
    // first, and leaves Key alone; anywhere else it sets Key to the null character (consumed)
    // and moves the focus to the next control in tab order, as Tab does.
    void FormKeyPress(QObject *Sender, QChar &Key);

    // For windows that edit data: sets the provider flags of each field named in Field to Flags
    // (the whole set) and makes it not required, in order. A name no field bears throws the
    // data layer's field-not-found error; the fields before it keep their new flags.
    void SetFlagField(db::DataSet &DataSet, const QStringList &Field, db::ProviderFlags Flags) const;
    // Makes the fields named in Keys (compared exactly, case included) the key of updates
    // [pfInUpdate, pfInWhere, pfInKey] and takes every other field out of the WHERE clause.
    // Names that match no field are ignored; an empty Keys changes nothing.
    void SetFlagKey(db::DataSet &DataSet, const QStringList &Keys) const;

    QWidget *Panel_ToolBar() const;
    QWidget *ToolBar1() const;

protected:
    // Appends item to ToolBar1, after the items already there.
    void addToolBarItem(QWidget *item);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static void selectNextColumn(QTableView *grid);
    void layOutToolBarStrip();

    std::unique_ptr<Ui::TCF_Global_Form7> m_form;
};

} // namespace r13::framework
