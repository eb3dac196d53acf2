/*
 * Plays the user in the modal lookup dialog over the fixture's product table and checks the key
 * that Open() returns. Each test with a dialog builds its own, arms a whileShown watch and only
 * then calls Open(), which does not return until the dialog closes. The watch's lambda runs
 * meanwhile: it acts on the widgets and copies what it sees into locals, which are compared after
 * Open() is back, because a failing check inside would leave only the lambda. watch.fired() proves
 * that the lambda ran. The tests share one connection, so a test that closes it must open it
 * again.
 */
#include "LookupFixture.h"
#include "search/C_PesquisaGlobal7.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

using namespace r13::search;
using namespace r13::search::test;
using Dialog = TF_PesquisaGlobal7;

namespace {

// ROWID as the suite writes it; the embedded database has no such pseudo-column, an alias stands in.
const QString kProdutoSql = QStringLiteral("select id * 7 \"ROWID\", codigo, descricao, id from t_produto");

// The boxes are filled before the action is triggered, as the search reads them at that moment. On
// a box that is not editable, setCurrentText() changes nothing when no item has that text, so
// names must match the items exactly.
void searchFor(Dialog *dialog, const QString &column, const QString &op, const QString &word)
{
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(column);
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->setCurrentText(op);
    dialog->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->setText(word);
    dialog->findChild<QAction *>(QStringLiteral("Pesquisar1"))->trigger();
}

void clickTitle(Dialog *dialog, const QString &title)
{
    QHeaderView *header = dialog->grid()->horizontalHeader();
    const int column = columnTitled(dialog->grid(), title);
    // Clicks the header's viewport, where section positions are measured, five pixels in from the
    // left edge of the title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

} // namespace

class tst_PesquisaGlobal7 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowIdIsHiddenButCounts();
    void titleClickOrdersAndSearchesKeepIt();
    void outcomes_data();
    void outcomes();
    void singleStyleHasNoSearch();
    void searchErrorLeavesAnEmptyListAndTheWindowOpen();

private:
    LookupFixture m_fixture;
};

void tst_PesquisaGlobal7::initTestCase()
{
    // A failure here makes QTest skip the tests of the class, which cannot work without the
    // database.
    QVERIFY(m_fixture.create());
}

void tst_PesquisaGlobal7::rowIdIsHiddenButCounts()
{
    Dialog dialog(m_fixture.connection());
    QStringList searchable;
    QString column;
    bool rowIdHidden = false;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        auto *columns = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        for (int i = 0; i < columns->count(); ++i)
            searchable << columns->itemText(i);
        column = columns->currentText();
        // ROWID is a column of the model that the grid hides, so columnTitled() still finds it and
        // model indexes still count it.
        rowIdHidden = d->grid()->isColumnHidden(columnTitled(d->grid(), QStringLiteral("ROWID")));
        d->grid()->setCurrentIndex(d->grid()->model()->index(2, 2));
        d->B_OKClick();
    });
    // Field numbers start at 1 and include the hidden ROWID: 4 is ID, the key to return, and 3 is
    // DESCRICAO, the column first offered for searching. The last argument orders the list by ID,
    // so row 2 of the model is product 103.
    const QVariant key = dialog.Open(kProdutoSql, 4, 3, 3, pgWordSearch, QStringLiteral("ID"));
    QVERIFY(watch.fired());
    QCOMPARE(searchable, (QStringList{"CODIGO", "DESCRICAO", "ID"}));
    QCOMPARE(column, QStringLiteral("DESCRICAO"));
    QVERIFY(rowIdHidden);
    // The key keeps the column's type: a number, not its text.
    QVERIFY(key.userType() == QMetaType::Int || key.userType() == QMetaType::LongLong);
    QCOMPARE(key.toInt(), 103);
}

void tst_PesquisaGlobal7::titleClickOrdersAndSearchesKeepIt()
{
    Dialog dialog(m_fixture.connection());
    QStringList byCode, byDescription, afterSearch;
    QString orderLine;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        const int code = columnTitled(d->grid(), QStringLiteral("CODIGO"));
        const int description = columnTitled(d->grid(), QStringLiteral("DESCRICAO"));
        byCode = shownColumn(d->grid(), code);
        clickTitle(d, QStringLiteral("DESCRICAO"));
        byDescription = shownColumn(d->grid(), description);
        // "a" matches the capital letters of the descriptions; CUPIM is the one product without an
        // A and drops out. Three rows remain, so the search does not confirm the dialog.
        searchFor(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), QStringLiteral("a"));
        afterSearch = shownColumn(d->grid(), description);
        // The order clause is the last line of the statement. It still names the clicked title
        // after the search, not the CODIGO given to Open().
        orderLine = d->statementLines().constLast();
    });
    QVERIFY(!dialog.Open(kProdutoSql, 2, 2, 3, pgWordSearch, QStringLiteral("CODIGO")).isValid());
    QVERIFY(watch.fired());
    QCOMPARE(byCode, (QStringList{"P-1", "P-10", "P-2", "P-3"})); // text order
    QCOMPARE(byDescription, (QStringList{"ALCATRA", "CUPIM", "MAMINHA", "PICANHA"}));
    QCOMPARE(afterSearch, (QStringList{"ALCATRA", "MAMINHA", "PICANHA"}));
    QCOMPARE(orderLine, QStringLiteral("ORDER BY \"DESCRICAO\""));
}

void tst_PesquisaGlobal7::outcomes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("key");

    QTest::newRow("cancel") << "cancel" << QVariant();
    QTest::newRow("escape") << "escape" << QVariant();
    // No order is given to Open() in these rows, so the list starts as the table was filled: P-3,
    // then P-1.
    QTest::newRow("ok on the first row") << "ok" << QVariant(QStringLiteral("P-3"));
    QTest::newRow("double-click confirms") << "dblclick" << QVariant(QStringLiteral("P-1"));
    QTest::newRow("a search leaving one row confirms") << "find" << QVariant(QStringLiteral("P-10"));
    QTest::newRow("ok on an empty list") << "empty ok" << QVariant();
}

void tst_PesquisaGlobal7::outcomes()
{
    QFETCH(QString, action);
    QFETCH(QVariant, key);
    Dialog dialog(m_fixture.connection());
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        if (action == QLatin1String("cancel")) {
            d->findChild<QAbstractButton *>(QStringLiteral("B_Cancela"))->click();
        } else if (action == QLatin1String("escape")) {
            QTest::keyClick(d->grid(), Qt::Key_Escape);
        } else if (action == QLatin1String("ok")) {
            d->findChild<QAbstractButton *>(QStringLiteral("B_OK"))->click();
        } else if (action == QLatin1String("dblclick")) {
            // Column 1 is CODIGO; column 0 is the hidden ROWID, which has no area to click.
            const QPoint at = d->grid()->visualRect(d->grid()->model()->index(1, 1)).center();
            // The view accepts a double click only on the cell that was pressed last, so a plain
            // click goes first.
            QTest::mouseClick(d->grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, at);
        } else if (action == QLatin1String("find")) {
            // Only P-10 ends in 10. The search confirms that single row and closes the dialog
            // itself.
            searchFor(d, QStringLiteral("CODIGO"), QStringLiteral("Finalizado"), QStringLiteral("10"));
        } else if (action == QLatin1String("empty ok")) {
            searchFor(d, QStringLiteral("CODIGO"), QStringLiteral("="), QStringLiteral("X"));
            d->B_OKClick();
        }
    });
    const QVariant result = dialog.Open(kProdutoSql, 2, 2, 3, pgWordSearch);
    QVERIFY(watch.fired());
    // Compared apart from the text, because an invalid result and an empty string both turn into
    // an empty text.
    QCOMPARE(result.isValid(), key.isValid());
    QCOMPARE(result.toString(), key.toString());
}

void tst_PesquisaGlobal7::singleStyleHasNoSearch()
{
    Dialog dialog(m_fixture.connection());
    bool panelShown = true, buttonShown = true;
    QStringList before, afterF3;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        panelShown = d->findChild<QWidget *>(QStringLiteral("Panel1"))->isVisible();
        buttonShown = d->findChild<QWidget *>(QStringLiteral("B_Localiza"))->isVisible();
        before = d->statementLines();
        // The action can still be triggered while the search panel is hidden, but in this style it
        // must leave the statement as it was.
        d->findChild<QAction *>(QStringLiteral("Pesquisar1"))->trigger();
        afterF3 = d->statementLines();
        d->grid()->setCurrentIndex(d->grid()->model()->index(3, 1));
        QTest::keyClick(d->grid(), Qt::Key_Return);
    });
    const QVariant key = dialog.Open(kProdutoSql, 2, 2, 3, pgSingle);
    QVERIFY(watch.fired());
    QVERIFY(!panelShown);
    QVERIFY(!buttonShown);
    QCOMPARE(afterF3, before);
    QCOMPARE(key.toString(), QStringLiteral("P-10"));
}

void tst_PesquisaGlobal7::searchErrorLeavesAnEmptyListAndTheWindowOpen()
{
    r13::test::MessageCatcher messages;
    Dialog dialog(m_fixture.connection());
    int rowsAfterError = -1, rowsAfterRetry = -1;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        // Closes the very connection the dialog uses, so the search started by the title click
        // fails.
        m_fixture.connection().close();
        clickTitle(d, QStringLiteral("DESCRICAO"));
        rowsAfterError = d->grid()->model()->rowCount();
        m_fixture.reconnect();
        // An empty word with "Contendo" matches each description, so the four products come back
        // once the connection and its role are restored.
        searchFor(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), QString());
        rowsAfterRetry = d->grid()->model()->rowCount();
    });
    QVERIFY(!dialog.Open(kProdutoSql, 2, 2, 3, pgWordSearch).isValid());
    QVERIFY(watch.fired());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, r13::ui::MessageKind::Error);
    QCOMPARE(rowsAfterError, 0);
    QCOMPARE(rowsAfterRetry, 4);
    // No override cursor may be left behind by the failed search.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_PesquisaGlobal7)
#include "tst_pesquisaglobal7.moc"
