/*
 * Exercises the report window's lookup dialog, which takes its input from parametrosPesquisa and
 * returns an optional list of keys: null when nothing was confirmed, an empty list when it was
 * confirmed with no row marked. The tests share one dialog and one connection, so state that
 * survives a use, such as the case option, has to be put back. Each use sets the parameters, arms
 * a whileShown watch where a window is expected, and calls Open(). The watch's lambda acts while
 * Open() is blocked and stores what it sees for checks made afterwards. Open() resets the
 * parameters, so the statement must be set again before the next call.
 */
#include "LookupFixture.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace r13::search;
using namespace r13::search::test;
using Dialog = TF_PesquisaGlobal7Report;
using Keys = std::optional<QStringList>;

// Lets Keys be a column type for QTest::addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Keys)

namespace {

// Finds a widget by type and object name. Callers use the result unchecked, so the name must exist
// in the dialog with exactly that type or a subclass of it.
template <class W> W *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<W *>(QLatin1String(name));
}

int shownRows(Dialog *dialog)
{
    return dialog->grid()->model()->rowCount();
}

// Keys as text, so that a failed comparison shows both sides.
QString describe(const Keys &keys)
{
    // A null result is written as the word null, so it differs from a confirmed empty list, which
    // is written as [].
    return keys ? QLatin1Char('[') + keys->join(QLatin1String(", ")) + QLatin1Char(']')
                : QStringLiteral("null");
}

// F3, as the user presses it: the search runs inside the window's guard.
void searchNow(Dialog *dialog)
{
    dialog->findChild<QAction *>(QStringLiteral("Pesquisar1"))->trigger();
}

// The statement's lines from the WHERE marker on.
QStringList tail(const Dialog *dialog)
{
    const QStringList lines = dialog->statementLines();
    return lines.mid(3);
}

} // namespace

class tst_PesquisaGlobal7Report : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void familyLookupListsActiveRowsFirst();
    void wordSearch_data();
    void wordSearch();
    void openingSearchNeverConfirms();
    void marksReturnKeysInStatementOrder();
    void markButtonsAndSingleRowRule_data();
    void markButtonsAndSingleRowRule();
    void outcomes_data();
    void outcomes();
    void searchErrorLeavesAnEmptyListAndTheWindowOpen();
    void invalidStatementGivesNullWithoutWindow_data();
    void invalidStatementGivesNullWithoutWindow();
    void enterInWordBoxSearchesAndEnterElsewhereConfirms();
    void columnsFitOrShareTheWidth();
    void opensAtItsDesignedPlace();

private:
    LookupFixture m_fixture;
    // Declared after m_fixture so that it is destroyed before the connection it works on.
    std::unique_ptr<Dialog> m_dialog;
};

void tst_PesquisaGlobal7Report::initTestCase()
{
    QVERIFY(m_fixture.create());
}

void tst_PesquisaGlobal7Report::init()
{
    // One shared instance serves every use: the tests reuse one dialog as the library does.
    if (!m_dialog)
        m_dialog = std::make_unique<Dialog>(m_fixture.connection());
    // The word box keeps its text between uses; each test starts as if the user cleared it.
    m_dialog->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->clear();
}

void tst_PesquisaGlobal7Report::familyLookupListsActiveRowsFirst()
{
    r13::test::MessageCatcher messages;
    QStringList opening, withInactive, afterNeither;
    QStringList openingStatement;
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        const int code = columnTitled(d->grid(), QStringLiteral("Código"));
        openingStatement = d->statementLines();
        // Code 9 is missing although it is active: its reference is NULL and fails the "in (1, 2,
        // 3)" of the statement. Code 16 and the "<Todas>" row with code 0 have ativo 0 and are
        // left out by the opening search.
        opening = shownColumn(d->grid(), code);
        // Each box searches again at once. With both boxes checked the list also gains 0 and 16.
        child<QCheckBox>(d, "chkInativos")->click();
        withInactive = shownColumn(d->grid(), code);
        // Leaves only the inactive box checked, so the list shrinks to 0 and 16. The next click
        // clears that one too, which is the case that gives the message.
        child<QCheckBox>(d, "chkAtivos")->click();
        child<QCheckBox>(d, "chkInativos")->click();
        afterNeither = shownColumn(d->grid(), code);
    });
    const Keys keys = m_dialog->Open();
    QVERIFY(watch.fired());
    QVERIFY(!keys.has_value());

    // The caller's statement is wrapped unchanged as a subselect, so conditions can name its
    // column titles. An empty word still writes its condition, where '%%' accepts any description
    // that is not NULL. The status condition comes after the order marker.
    const QStringList expected{QStringLiteral("SELECT T.*  FROM ("),
                               kFamiliaSql,
                               QStringLiteral(") T "),
                               kWhereMarker,
                               QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%%' "),
                               kOrderByMarker,
                               QStringLiteral(" AND ATIVO = 1 ")};
    QCOMPARE(openingStatement, expected);
    QCOMPARE(opening, (QStringList{"11", "12", "13", "14", "15"}));
    QCOMPARE(withInactive, (QStringList{"0", "11", "12", "13", "14", "15", "16"}));
    // Unchecking the last box only warns: the rows of the previous search stay.
    QCOMPARE(afterNeither, QStringList({"0", "16"}));
    // The whole list of messages is compared, so the two earlier clicks must not have given one.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
    QCOMPARE(messages.last().kind, r13::ui::MessageKind::Information);
}

void tst_PesquisaGlobal7Report::wordSearch_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("whereLine");
    QTest::addColumn<Keys>("keys"); // a confirmed search gives its key; null: the dialog stayed open
    QTest::addColumn<int>("rowsLeft");

    // The expected result of searches that leave no row or several: the dialog stays open until
    // the watch cancels it, which gives null.
    const Keys open;
    // Only the plain letter of the word is capitalised: "ção" becomes 'çãO', which does not occur
    // in EXPORTAÇÃO.
    QTest::newRow("lower-case accents are not capitalised")
        << "Descrição"
        << "Contendo"
        << "RadioMaiuscula"
        << "ção"
        << "WHERE Upper(\"Descrição\") LIKE '%çãO%' " << open << 0;
    // Exactly one row is left, CARNE DE EXPORTAÇÃO, so the search confirms it and returns 14.
    QTest::newRow("capital accents are found")
        << "Descrição"
        << "Contendo"
        << "RadioMaiuscula"
        << "ÇÃO"
        << "WHERE Upper(\"Descrição\") LIKE '%ÇÃO%' " << Keys(QStringList{"14"}) << 0;
    // The quote is doubled inside the literal, so d'Á is found in CORTE D'ÁGUA.
    QTest::newRow("single quote searched literally")
        << "Descrição"
        << "Contendo"
        << "RadioMaiuscula"
        << "d'Á"
        << "WHERE Upper(\"Descrição\") LIKE '%D''Á%' " << Keys(QStringList{"15"}) << 0;
    // The quotes of the word are doubled, so the OR remains part of the text searched for, and no
    // description contains that text.
    QTest::newRow("quote cannot widen the search")
        << "Descrição"
        << "Contendo"
        << "RadioMaiuscula"
        << "x' OR 'a'='a"
        << "WHERE Upper(\"Descrição\") LIKE '%X'' OR ''A''=''A%' " << open << 0;
    // TRASEIRO and DIANTEIRO both end in EIRO. Two rows are a choice for the user, so nothing is
    // confirmed.
    QTest::newRow("finalizado") << "Descrição"
                                << "Finalizado"
                                << "RadioMaiuscula"
                                << "eiro"
                                << "WHERE Upper(\"Descrição\") LIKE '%EIRO' " << open << 2;
    // Column and word are both turned to lower case, so the word typed in capitals still finds
    // PONTA DE AGULHA.
    QTest::newRow("minusculas") << "Descrição"
                                << "Iniciado"
                                << "RadioMinuscula"
                                << "PONTA"
                                << "WHERE Lower(\"Descrição\") LIKE 'ponta%' " << Keys(QStringList{"12"})
                                << 0;
    // Neither side is converted here, so the lower-case word does not match TRASEIRO.
    QTest::newRow("identico is case sensitive") << "Descrição"
                                                << "Contendo"
                                                << "RadioIdentico"
                                                << "traseiro"
                                                << "WHERE \"Descrição\" LIKE '%traseiro%' " << open << 0;
    // Upper() turns the code into text, and text is compared character by character: '11' to '15'
    // begin with 1, which comes before 9, so no row is greater.
    QTest::newRow("text comparison of a number") << "Código"
                                                 << ">"
                                                 << "RadioMaiuscula"
                                                 << "9"
                                                 << "WHERE Upper(\"Código\") > '9' " << open << 0;
    // Without Upper() the column stays a number, and the five active codes 11 to 15 are greater
    // than 9.
    QTest::newRow("identico compares numbers") << "Código"
                                               << ">"
                                               << "RadioIdentico"
                                               << "9"
                                               << "WHERE \"Código\" > '9' " << open << 5;
    // The blanks around the word are removed before it is put into the condition.
    QTest::newRow("equals on the code") << "Código"
                                        << "="
                                        << "RadioIdentico"
                                        << " 13 "
                                        << "WHERE \"Código\" = '13' " << Keys(QStringList{"13"}) << 0;
}

void tst_PesquisaGlobal7Report::wordSearch()
{
    QFETCH(QString, column);
    QFETCH(QString, op);
    QFETCH(QString, radio);
    QFETCH(QString, word);
    QFETCH(QString, whereLine);
    QFETCH(Keys, keys);
    QFETCH(int, rowsLeft);

    QStringList sent;
    int rows = -1;
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        child<QComboBox>(d, "ComboBox1")->setCurrentText(column);
        child<QComboBox>(d, "ComboBox2")->setCurrentText(op);
        child<QRadioButton>(d, qPrintable(radio))->setChecked(true);
        child<QLineEdit>(d, "Word_Search")->setText(word);
        // When one row is left, the dialog is confirmed within this call. The object lives on, so
        // the statement and the row count can still be read below.
        searchNow(d);
        sent = d->statementLines();
        rows = shownRows(d);
    });
    const Keys result = m_dialog->Open();
    QVERIFY(watch.fired());
    // The statement can still be read after Open() has returned and must be the one seen while the
    // dialog was open.
    QCOMPARE(tail(m_dialog.get()).value(1), whereLine);
    // value() gives an empty text for an index out of range, so a shorter statement fails the
    // comparison instead of asserting.
    QCOMPARE(sent.value(4), whereLine);
    QCOMPARE(sent.value(6), QStringLiteral(" AND ATIVO = 1 "));
    QCOMPARE(describe(result), describe(keys));
    // The row count matters only when the dialog stayed open; for confirmed searches the data
    // column just holds 0.
    if (!keys)
        QCOMPARE(rows, rowsLeft);
    // Between uses the case option stays; put it back for the next row.
    m_dialog->findChild<QRadioButton *>(QStringLiteral("RadioMaiuscula"))->setChecked(true);
}

void tst_PesquisaGlobal7Report::openingSearchNeverConfirms()
{
    // One active row: the opening search lists it and waits; so does a search by the boxes.
    m_dialog->parametrosPesquisa.Sql = QStringLiteral(
        "select codigo_familia \"Código\", descricao \"Descrição\", ativo from keplo_pcp.familia "
        "where codigo_familia in (11, 16)");
    bool stayedOpen = false;
    bool stayedOpenAfterBox = false;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        // The statement covers 11, active, and 16, inactive. The opening search leaves only 11,
        // yet it must not confirm it as a word search would.
        stayedOpen = d->isVisible() && shownRows(d) == 1;
        child<QCheckBox>(d, "chkAtivos")->click();   // neither: message, rows kept
        child<QCheckBox>(d, "chkInativos")->click(); // only 16
        stayedOpenAfterBox = d->isVisible() && shownRows(d) == 1;
        d->B_OKClick();
    });
    // Has to exist before Open(), because clearing the last checked box gives a message while the
    // dialog runs.
    r13::test::MessageCatcher messages;
    const Keys keys = m_dialog->Open();
    QVERIFY(watch.fired());
    QVERIFY(stayedOpen);
    QVERIFY(stayedOpenAfterBox);
    QCOMPARE(describe(keys), describe(Keys(QStringList{"16"})));
}

void tst_PesquisaGlobal7Report::marksReturnKeysInStatementOrder()
{
    // The first column, sel, carries the marks. There is no condition on the reference here, so
    // code 9 is listed as well.
    m_dialog->parametrosPesquisa.Sql = QStringLiteral(
        "select 0 sel, codigo_familia \"Código\", descricao \"Descrição\", ativo from keplo_pcp.familia "
        "where ativo = 1 order by codigo_familia");
    m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList shownOrder;
    bool panelShown = false;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        panelShown = child<QWidget>(d, "pnlMultiplasSelecao")->isVisible();
        QTableView *grid = d->grid();
        const int code = columnTitled(grid, QStringLiteral("Código"));
        // Changes only the order in the grid. The statement itself stays ascending, which lets the
        // test tell the two orders apart.
        grid->sortByColumn(code, Qt::DescendingOrder);
        shownOrder = shownColumn(grid, code);
        // Mark 15 and 12 by their check boxes, as shown (descending).
        QAbstractItemModel *model = grid->model();
        // The loop meets the marked rows as 15, 12 and 9, the order shown. The keys must still
        // come back as 9, 12 and 15, the order of the statement.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString key = model->index(row, code).data().toString();
            if (key == QLatin1String("15") || key == QLatin1String("12") || key == QLatin1String("9"))
                model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        }
        d->B_OKClick();
    });
    const Keys keys = m_dialog->Open();
    QVERIFY(watch.fired());
    QVERIFY(panelShown);
    QCOMPARE(shownOrder, (QStringList{"15", "14", "13", "12", "11", "9"}));
    QCOMPARE(describe(keys), describe(Keys(QStringList{"9", "12", "15"})));
    // The flag holds for one use only, so the next Open() returns a single key unless it is set
    // again.
    QCOMPARE(m_dialog->parametrosPesquisa.utilizaMultiplasSelecao, false);
}

void tst_PesquisaGlobal7Report::markButtonsAndSingleRowRule_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<Keys>("keys");

    // Confirming with nothing marked is still a confirmation: the result is an empty list, not
    // null.
    QTest::newRow("none marked gives an empty list")
        << "codigo_familia in (11, 12)" << QStringList() << Keys(QStringList());
    // With a single row in the list there is nothing to choose, so OK returns it without a mark.
    QTest::newRow("one row is returned unmarked")
        << "codigo_familia = 13" << QStringList() << Keys(QStringList{"13"});
    // The codes below 14 are 9, 11, 12 and 13, the four rows that the remaining cases work on.
    QTest::newRow("select all") << "codigo_familia < 14" << QStringList{"b_SelecionarTodos"}
                                << Keys(QStringList{"9", "11", "12", "13"});
    QTest::newRow("select all then clear")
        << "codigo_familia < 14" << QStringList{"b_SelecionarTodos", "b_DesmarcarTodos"}
        << Keys(QStringList());
    // Marking row 0 (code 9) and inverting clears it and marks the other three.
    QTest::newRow("invert after marking the first")
        << "codigo_familia < 14" << QStringList{"first", "b_InverterSelecao"}
        << Keys(QStringList{"11", "12", "13"});
    QTest::newRow("double-click marks and confirms")
        << "codigo_familia < 14" << QStringList{"doubleClickSecond"} << Keys(QStringList{"11"});
}

void tst_PesquisaGlobal7Report::markButtonsAndSingleRowRule()
{
    QFETCH(QString, where);
    QFETCH(QStringList, buttons);
    QFETCH(Keys, keys);
    m_dialog->parametrosPesquisa.Sql =
        QStringLiteral("select 0 sel, codigo_familia, descricao from keplo_pcp.familia "
                       "where ") +
        where + QStringLiteral(" order by codigo_familia");
    m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        QTableView *grid = d->grid();
        for (const QString &button : buttons) {
            if (button == QLatin1String("first")) {
                // "first" and "doubleClickSecond" are words of this test, handled here; any other
                // entry is the object name of a button in the dialog.
                grid->model()->setData(grid->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
            } else if (button == QLatin1String("doubleClickSecond")) {
                // Row 1 is code 11. Column 1 keeps the clicks off the check box in column 0, so
                // the mark must come from the double click itself.
                const QModelIndex cell = grid->model()->index(1, 1);
                grid->setCurrentIndex(cell);
                const QRect rect = grid->visualRect(cell);
                // Goes first because the view accepts a double click only on the cell that was
                // last pressed.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
                // The double click has already confirmed the dialog, so the OK below must not run
                // as well.
                return;
            } else {
                child<QAbstractButton>(d, qPrintable(button))->click();
            }
        }
        d->B_OKClick();
    });
    const Keys result = m_dialog->Open();
    QVERIFY(watch.fired());
    QCOMPARE(describe(result), describe(keys));
}

void tst_PesquisaGlobal7Report::outcomes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Keys>("keys");

    // The order clause decides the rows, not the list of the condition: 11 is first and current,
    // 12 is second.
    const QString twoRows = QStringLiteral("select codigo_familia, descricao from keplo_pcp.familia "
                                           "where codigo_familia in (12, 11) order by 1");
    QTest::newRow("cancel button") << twoRows << "B_Cancela" << Keys();
    QTest::newRow("escape") << twoRows << "Escape" << Keys();
    QTest::newRow("close box") << twoRows << "close" << Keys();
    QTest::newRow("ok takes the current row") << twoRows << "B_OK" << Keys(QStringList{"11"});
    QTest::newRow("ok on the second row") << twoRows << "secondRow" << Keys(QStringList{"12"});
    // OK on an empty list counts as a confirmation and yields one empty key, whereas cancelling
    // yields null.
    QTest::newRow("ok on an empty list")
        << QStringLiteral("select codigo_familia from keplo_pcp.familia where 1 = 0") << "B_OK"
        << Keys(QStringList{QString()});
    // The dialog stays open after the double click; the null comes from the watch cancelling it
    // afterwards.
    QTest::newRow("double-click on an empty grid does nothing")
        << QStringLiteral("select codigo_familia from keplo_pcp.familia where 1 = 0") << "doubleClick"
        << Keys();
}

void tst_PesquisaGlobal7Report::outcomes()
{
    QFETCH(QString, sql);
    QFETCH(QString, action);
    QFETCH(Keys, keys);
    m_dialog->parametrosPesquisa.Sql = sql;
    // Differs from the default of 3, so the check after Open() shows that the value really was
    // reset.
    m_dialog->parametrosPesquisa.DefaultOperator = 1;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        if (action == QLatin1String("Escape")) {
            QTest::keyClick(d->grid(), Qt::Key_Escape);
        } else if (action == QLatin1String("close")) {
            d->close();
        } else if (action == QLatin1String("secondRow")) {
            d->grid()->setCurrentIndex(d->grid()->model()->index(1, 0));
            d->B_OKClick();
        } else if (action == QLatin1String("doubleClick")) {
            // No cell lies under this point, as the statement returns no rows.
            QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            // The remaining actions are object names of buttons, B_OK and B_Cancela.
            child<QAbstractButton>(d, qPrintable(action))->click();
        }
    });
    const Keys result = m_dialog->Open();
    QVERIFY(watch.fired());
    QCOMPARE(describe(result), describe(keys));
    // Every outcome leaves the parameters as a fresh dialog has them.
    const TParametrosPesquisa reset;
    QCOMPARE(m_dialog->parametrosPesquisa.Sql, reset.Sql);
    QCOMPARE(m_dialog->parametrosPesquisa.DefaultOperator, 3);
    QCOMPARE(m_dialog->parametrosPesquisa.DefaultField, 2);
    QCOMPARE(m_dialog->parametrosPesquisa.ResultField, 1);
    QCOMPARE(m_dialog->parametrosPesquisa.nomeCampoAtivo, QString());
    QCOMPARE(m_dialog->parametrosPesquisa.Style, pgWordSearch);
}

void tst_PesquisaGlobal7Report::searchErrorLeavesAnEmptyListAndTheWindowOpen()
{
    r13::test::MessageCatcher messages;
    int rowsAfterError = -1;
    bool openAfterError = false;
    int rowsAfterRetry = -1;
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        // The database goes away during the use, then comes back.
        m_fixture.connection().close();
        searchNow(d);
        rowsAfterError = shownRows(d);
        openAfterError = d->isVisible();
        // Opens the connection and enables the role again, without which the suite's tables would
        // not answer the second search.
        m_fixture.reconnect();
        searchNow(d);
        rowsAfterRetry = shownRows(d);
    });
    const Keys keys = m_dialog->Open();
    QVERIFY(watch.fired());
    QVERIFY(!keys);
    // One message for the two searches: the failed one reports its error and the repeated one
    // stays silent.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, r13::ui::MessageKind::Error);
    QVERIFY(!messages.last().text.isEmpty());
    QVERIFY(openAfterError);
    QCOMPARE(rowsAfterError, 0);
    // The five active families, 11 to 15: the dialog recovers within the same use, with no need to
    // open it again.
    QCOMPARE(rowsAfterRetry, 5);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PesquisaGlobal7Report::invalidStatementGivesNullWithoutWindow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multiple");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("syntax error") << QStringLiteral("select from where") << false;
    QTest::newRow("unknown table") << QStringLiteral("select * from keplo_pcp.nao_existe") << false;
    // A statement the database could run; it is the number of columns that the dialog refuses.
    QTest::newRow("ten data columns")
        << QStringLiteral("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j from dual") << false;
}

void tst_PesquisaGlobal7Report::invalidStatementGivesNullWithoutWindow()
{
    QFETCH(QString, sql);
    QFETCH(bool, multiple);
    r13::test::MessageCatcher messages;
    m_dialog->parametrosPesquisa.Sql = sql;
    m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    // Qt drops an event filter when its object is destroyed, so the counter leaves nothing behind
    // on the shared dialog. No watch is armed, because no window should appear.
    const ShowCounter shown(m_dialog.get());
    const Keys keys = m_dialog->Open();
    QVERIFY(!keys);
    QCOMPARE(shown.count(), 0);
    // The dialog says nothing about a bad statement; the null result is the only sign the caller
    // gets.
    QCOMPARE(messages.count(), 0);
    // The parameters are reset on this path too, so a bad statement does not carry over into the
    // next use.
    QCOMPARE(m_dialog->parametrosPesquisa.Sql, QString());
    QCOMPARE(m_dialog->parametrosPesquisa.utilizaMultiplasSelecao, false);
}

void tst_PesquisaGlobal7Report::enterInWordBoxSearchesAndEnterElsewhereConfirms()
{
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    QString whereAfterEnter;
    bool gridHasFocus = false;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        QLineEdit *word = child<QLineEdit>(d, "Word_Search");
        word->setFocus();
        word->setText(QStringLiteral("RO"));
        // Enter in the word box runs the search instead of confirming. Two rows match, so the
        // dialog remains open for the steps that follow.
        QTest::keyClick(word, Qt::Key_Return);
        whereAfterEnter = d->statementLines().value(4);
        gridHasFocus = d->focusWidget() == d->grid(); // also while the window is not the active one
        d->grid()->setCurrentIndex(d->grid()->model()->index(1, 0));
        // With the focus in the grid the same key confirms the current row.
        QTest::keyClick(d->grid(), Qt::Key_Return);
    });
    const Keys keys = m_dialog->Open();
    QVERIFY(watch.fired());
    QCOMPARE(whereAfterEnter, QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%RO%' "));
    QVERIFY(gridHasFocus);
    // Rows with RO: TRASEIRO (11), DIANTEIRO (13); the second one was current.
    QCOMPARE(describe(keys), describe(Keys(QStringList{"13"})));
}

void tst_PesquisaGlobal7Report::columnsFitOrShareTheWidth()
{
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    // Starts with the opposite of the expected mode, so the check cannot pass on the initial
    // value; fourColumns below does the same the other way round.
    QHeaderView::ResizeMode threeColumns = QHeaderView::Interactive;
    bool activeHidden = false;
    QStringList searchable;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        threeColumns = d->grid()->horizontalHeader()->sectionResizeMode(0);
        // ATIVO is in the model but hidden, and the column box does not offer it for searching
        // either.
        activeHidden = d->grid()->isColumnHidden(columnTitled(d->grid(), QStringLiteral("ATIVO")));
        auto *columns = child<QComboBox>(d, "ComboBox1");
        for (int i = 0; i < columns->count(); ++i)
            searchable << columns->itemText(i);
    });
    QVERIFY(!m_dialog->Open());
    QVERIFY(watch.fired());
    QCOMPARE(threeColumns, QHeaderView::Stretch);
    QVERIFY(activeHidden);
    QCOMPARE(searchable, (QStringList{"Código", "Descrição"}));

    // Four columns instead of three: the sections no longer stretch to share the width, and the
    // user can resize them.
    m_dialog->parametrosPesquisa.Sql = QStringLiteral("select id, codigo, descricao, data from t_produto");
    QHeaderView::ResizeMode fourColumns = QHeaderView::Stretch;
    const auto watch4 = whileShown<Dialog>(
        [&](Dialog *d) { fourColumns = d->grid()->horizontalHeader()->sectionResizeMode(0); });
    QVERIFY(!m_dialog->Open());
    QVERIFY(watch4.fired());
    QCOMPARE(fourColumns, QHeaderView::Interactive);
}

// Qt centres a window without a parent on the screen; this one has its own place, kept after
// the user moves it.
void tst_PesquisaGlobal7Report::opensAtItsDesignedPlace()
{
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    QPoint opened;
    // move() and the corner of frameGeometry() both refer to the window with its frame, so the
    // positions below can be compared directly.
    auto watch = whileShown<Dialog>([&](Dialog *d) { opened = d->frameGeometry().topLeft(); });
    m_dialog->Open();
    QVERIFY(watch.fired());
    QCOMPARE(opened, QPoint(209, 128));

    // Moved while hidden, between two uses. The second Open() must keep this position and not
    // return to 209, 128.
    m_dialog->move(150, 100);
    m_dialog->parametrosPesquisa.Sql = kFamiliaSql;
    watch = whileShown<Dialog>([&](Dialog *d) { opened = d->frameGeometry().topLeft(); });
    m_dialog->Open();
    QVERIFY(watch.fired());
    QCOMPARE(opened, QPoint(150, 100));
}

QTEST_MAIN(tst_PesquisaGlobal7Report)
#include "tst_pesquisaglobal7report.moc"
