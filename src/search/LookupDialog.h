#pragma once

#include "db/ClientDataSet.h"
#include "db/Query.h"
#include "search/SearchStatement.h"

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace r13::db {
class Connection;
class DataSetModel;
} // namespace r13::db

namespace r13::search {

class LookupGridDelegate;

// The controls every lookup dialog has; each dialog's layout provides them.
struct LookupControls {
    QTableView *grid = nullptr;
    QComboBox *columnList = nullptr;   // search column (ComboBox1)
    QComboBox *operatorList = nullptr; // operator (ComboBox2)
    QLineEdit *wordBox = nullptr;      // Word_Search
    QRadioButton *upperCase = nullptr; // RadioMaiuscula
    QRadioButton *lowerCase = nullptr; // RadioMinuscula
    QRadioButton *exactCase = nullptr; // RadioIdentico
    QAbstractButton *okButton = nullptr;
    QAbstractButton *cancelButton = nullptr;
    QAbstractButton *searchButton = nullptr;
};

// What the three lookup dialogs share: the rows of a wrapped SELECT in memory and in a grid, the
// word search controls, the commands and their keys (F3 searches; Enter in the word box searches
// and moves on to the grid; Enter elsewhere confirms; Esc cancels), the pop-up menus and the mark
// operations. Every event handler runs inside the ui guard, so a failing search shows the error
// and leaves the window open with an empty list.
class LookupDialog : public QDialog {
    Q_OBJECT

public:
    ~LookupDialog() override;

    // The statement lines as last sent to the database.
    QStringList statementLines() const { return query.sql(); }
    // The rows in the statement's order; the grid may show them in another order.
    const db::ClientDataSet &rows() const { return cdsMain; }
    QTableView *grid() const { return m_controls.grid; }

    // Commands, as the buttons, the menus and the keys run them.
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    // Searches, then the grid takes the focus.
    void Localizar1Click();

protected:
    enum class Marking { SelectAll, ClearAll, Invert };

    explicit LookupDialog(db::Connection &connection, QWidget *parent = nullptr);

    // Wires the controls once the layout is set up. With displaySorting a click on a column title
    // sorts the grid's display only (the data set keeps the statement's order).
    void setUpLookup(const LookupControls &controls, bool displaySorting);

    // The search of the dialog (B_LocalizaClick).
    virtual void search() = 0;
    // Double-click in the grid; the default confirms when the list is not empty.
    virtual void gridDoubleClicked();
    // Runs after every successful opening of the data set, and after a failed one (columns
    // hidden, widths): a model reset forgets the grid's column settings.
    virtual void afterOpen() {}

    // Replaces the statement and reopens the data set; throws DbError. On a failure the data set
    // stays closed, so the grid shows an empty list.
    void loadStatement(const QStringList &lines);

    // The search of the single- and multiple-selection dialogs: the current statement keeps its
    // ORDER BY and gets the WHERE line of the controls; the data set is closed while the text
    // changes and opened once. Throws DbError (the list then stays empty).
    void searchInCurrentStatement();

    CaseOption caseOption() const;
    // "WHERE <column> <predicate>" for the column, operator, case option and word on screen.
    QString currentWhereLine() const;

    // Fills the search-column list with the data set's field names in the statement's order.
    void fillColumnList();
    // Removes the entry whose name in capitals is nameInCapitals; the selection stays on the same
    // column (or moves to the first one when it was that entry). Returns whether one was found.
    bool removeColumnEntry(const QString &nameInCapitals);
    // Selects a 0-based entry; out of range selects the first, so a search never goes out
    // without a column.
    void selectColumnEntry(int index);
    void selectOperatorEntry(int index);

    // Back to the statement's order in the grid (a title click of an earlier use is forgotten).
    void resetDisplayOrder();
    // Makes the data set's first row current and shows it in the grid.
    void makeFirstRowCurrent();
    // 0, 1 or 2 (two or more).
    int rowCountUpToTwo() const { return qMin(cdsMain.rowCount(), 2); }

    // Sets the mark field of every row (local edits); the current row stays.
    void markRows(int markField, Marking marking);
    // Marks column of the grid (a check box), or -1.
    void setMarkColumn(int field);
    // Text colour by the active flag in `field` (red when not "1"), or -1 for none.
    void setActiveColourColumn(int field);

    // Grid columns: fitted to their contents, or sharing the grid's width.
    void fitColumnsToContents();
    void stretchColumns();

    void focusWordBox();
    // The word box keeps its word for the next use of the same lookup; a lookup over another
    // statement starts with an empty box, as a family's word would empty a qualification's list.
    void startUse(const QString &statement);

    // The look of the dialogs: a white tool strip with bold navy captions.
    static void paintToolStrip(QWidget *strip, const QList<QAbstractButton *> &buttons);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    db::Query query;
    db::ClientDataSet cdsMain;
    LookupControls m_controls;

    QMenu *PopupMenu1 = nullptr; // the window's
    QMenu *PopupMenu2 = nullptr; // the word box's
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QAction *Localizar1 = nullptr;

private:
    void createMenus();
    void Word_SearchChange(const QString &text);
    // Enter in the word box searches instead of confirming; true when the key was taken.
    bool Word_SearchKeyDown(const QKeyEvent *event);
    // The grid's row for a data set row and back (they differ while the display is sorted).
    int gridRowOf(int dataSetRow) const;

    QString m_lastStatement;
    db::DataSetModel *m_model = nullptr;
    QSortFilterProxyModel *m_sortProxy = nullptr;
    LookupGridDelegate *m_delegate = nullptr;
};

} // namespace r13::search
