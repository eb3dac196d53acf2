#include "LookupFixture.h"
#include "db/DbError.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "support/Exceptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace r13::search;
using namespace r13::search::test;
using Dialog = TF_PesquisaMultiplaSelecao7;
using Keys = std::optional<QStringList>;

namespace {

// Production orders as the report window lists them: the mark, the key, two more columns.
const QString kOrdersSql = QStringLiteral("select 0 sel, id \"Ordem Produção\", descricao \"Descrição\", "
                                          "data \"Data Abertura\" from t_produto order by id");

QString describe(const Keys &keys)
{
    return keys ? QLatin1Char('[') + keys->join(QLatin1String(", ")) + QLatin1Char(']')
                : QStringLiteral("null");
}

void searchFor(Dialog *dialog, const QString &column, const QString &word)
{
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(column);
    dialog->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->setText(word);
    dialog->findChild<QAction *>(QStringLiteral("Pesquisar1"))->trigger();
}

void mark(Dialog *dialog, const QString &key)
{
    QAbstractItemModel *model = dialog->grid()->model();
    const int keyColumn = columnTitled(dialog->grid(), QStringLiteral("Ordem Produção"));
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, keyColumn).data().toString() == key)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

} // namespace

class tst_PesquisaMultiplaSelecao7 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensWithTheStatementAndPreselections();
    void keysComeInStatementOrderWhateverTheGridShows();
    void outcomes_data();
    void outcomes();
    void searchKeepsTheOrderAndDropsMarks();
    void searchErrorLeavesAnEmptyListAndTheWindowOpen();
    void loadErrorsReachTheCaller_data();
    void loadErrorsReachTheCaller();

private:
    LookupFixture m_fixture;
};

void tst_PesquisaMultiplaSelecao7::initTestCase()
{
    QVERIFY(m_fixture.create());
}

void tst_PesquisaMultiplaSelecao7::opensWithTheStatementAndPreselections()
{
    Dialog dialog(m_fixture.connection());
    QString column, op;
    QStringList searchable, statement;
    int rows = -1;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        auto *columns = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        column = columns->currentText();
        for (int i = 0; i < columns->count(); ++i)
            searchable << columns->itemText(i);
        op = d->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText();
        statement = d->statementLines();
        rows = d->grid()->model()->rowCount();
    });
    QVERIFY(!dialog.Open(kOrdersSql, 1, 2, 3, QStringLiteral(" Descrição ")));
    QVERIFY(watch.fired());
    QCOMPARE(column, QStringLiteral("Descrição"));
    QCOMPARE(searchable, (QStringList{"Ordem Produção", "Descrição", "Data Abertura"}));
    QCOMPARE(op, QStringLiteral("Contendo"));
    QCOMPARE(statement, (QStringList{"SELECT * FROM (", kOrdersSql, ")", kWhereMarker, kOrderByMarker,
                                     "ORDER BY \"Descrição\""}));
    QCOMPARE(rows, 4); // no search at opening
}

void tst_PesquisaMultiplaSelecao7::keysComeInStatementOrderWhateverTheGridShows()
{
    Dialog dialog(m_fixture.connection());
    const auto watch = whileShown<Dialog>([](Dialog *d) {
        d->grid()->sortByColumn(columnTitled(d->grid(), QStringLiteral("Descrição")), Qt::AscendingOrder);
        mark(d, QStringLiteral("103"));
        mark(d, QStringLiteral("101"));
        mark(d, QStringLiteral("104"));
        d->B_OKClick();
    });
    const Keys keys = dialog.Open(kOrdersSql, 1, 2, 3);
    QVERIFY(watch.fired());
    QCOMPARE(describe(keys), QStringLiteral("[101, 103, 104]"));
}

void tst_PesquisaMultiplaSelecao7::outcomes_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("keys");

    QTest::newRow("ok with nothing marked") << "ok"
                                            << "[]";
    QTest::newRow("cancel") << "cancel"
                            << "null";
    QTest::newRow("escape") << "escape"
                            << "null";
    QTest::newRow("select all") << "all ok"
                                << "[101, 102, 103, 104]";
    QTest::newRow("select all, clear all") << "all none ok"
                                           << "[]";
    QTest::newRow("invert one mark") << "mark102 invert ok"
                                     << "[101, 103, 104]";
    QTest::newRow("double-click does not confirm") << "dblclick"
                                                   << "null";
    QTest::newRow("a search leaving one row returns it") << "find-ALCATRA"
                                                         << "[102]";
    QTest::newRow("a search leaving no row stays open") << "find-NADA"
                                                        << "null";
    QTest::newRow("enter in the grid confirms") << "mark104 enter"
                                                << "[104]";
}

void tst_PesquisaMultiplaSelecao7::outcomes()
{
    QFETCH(QString, actions);
    QFETCH(QString, keys);
    Dialog dialog(m_fixture.connection());
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        const auto click = [d](const char *name) {
            d->findChild<QAbstractButton *>(QLatin1String(name))->click();
        };
        for (const QString &action : actions.split(QLatin1Char(' '))) {
            if (action == QLatin1String("ok"))
                click("B_OK");
            else if (action == QLatin1String("cancel"))
                click("B_Cancela");
            else if (action == QLatin1String("escape"))
                QTest::keyClick(d->grid(), Qt::Key_Escape);
            else if (action == QLatin1String("enter"))
                QTest::keyClick(d->grid(), Qt::Key_Return);
            else if (action == QLatin1String("all"))
                click("b_SelecionarTodos");
            else if (action == QLatin1String("none"))
                click("b_DesmarcarTodos");
            else if (action == QLatin1String("invert"))
                click("b_InverterSelecao");
            else if (action.startsWith(QLatin1String("mark")))
                mark(d, action.mid(4));
            else if (action.startsWith(QLatin1String("find-")))
                searchFor(d, QStringLiteral("Descrição"), action.mid(5));
            else if (action == QLatin1String("dblclick")) {
                const QPoint at = d->grid()->visualRect(d->grid()->model()->index(1, 1)).center();
                QTest::mouseClick(d->grid()->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, at);
            }
        }
    });
    const Keys result = dialog.Open(kOrdersSql, 1, 2, 3);
    QVERIFY(watch.fired());
    QCOMPARE(describe(result), keys);
}

void tst_PesquisaMultiplaSelecao7::searchKeepsTheOrderAndDropsMarks()
{
    Dialog dialog(m_fixture.connection());
    QStringList statement;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        mark(d, QStringLiteral("101"));
        searchFor(d, QStringLiteral("Descrição"), QStringLiteral("a"));
        statement = d->statementLines();
        d->B_OKClick();
    });
    const Keys keys = dialog.Open(kOrdersSql, 1, 2, 3, QStringLiteral("Descrição"));
    QVERIFY(watch.fired());
    QCOMPARE(statement.mid(3), (QStringList{kWhereMarker, "WHERE Upper(\"Descrição\") LIKE '%A%' ",
                                            kOrderByMarker, "ORDER BY \"Descrição\""}));
    QCOMPARE(describe(keys), QStringLiteral("[]"));
}

void tst_PesquisaMultiplaSelecao7::searchErrorLeavesAnEmptyListAndTheWindowOpen()
{
    r13::test::MessageCatcher messages;
    Dialog dialog(m_fixture.connection());
    int rowsAfterError = -1, rowsAfterRetry = -1;
    const auto watch = whileShown<Dialog>([&](Dialog *d) {
        m_fixture.connection().close();
        searchFor(d, QStringLiteral("Descrição"), QStringLiteral("A"));
        rowsAfterError = d->grid()->model()->rowCount();
        m_fixture.reconnect();
        searchFor(d, QStringLiteral("Descrição"), QStringLiteral("A"));
        rowsAfterRetry = d->grid()->model()->rowCount();
    });
    QVERIFY(!dialog.Open(kOrdersSql, 1, 2, 3));
    QVERIFY(watch.fired());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, r13::ui::MessageKind::Error);
    QCOMPARE(rowsAfterError, 0);
    QCOMPARE(rowsAfterRetry, 3); // CUPIM has no A
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PesquisaMultiplaSelecao7::loadErrorsReachTheCaller_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("resultField");
    QTest::newRow("invalid statement") << QStringLiteral("select sel from") << 1;
    QTest::newRow("eleven columns") << QStringLiteral(
                                           "select 0 sel, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j "
                                           "from dual")
                                    << 1;
}

void tst_PesquisaMultiplaSelecao7::loadErrorsReachTheCaller()
{
    QFETCH(QString, sql);
    QFETCH(int, resultField);
    Dialog dialog(m_fixture.connection());
    const ShowCounter shown(&dialog);
    QVERIFY(r13::test::throws<std::exception>([&] { dialog.Open(sql, resultField, 2, 3); }));
    QCOMPARE(shown.count(), 0);
}

QTEST_MAIN(tst_PesquisaMultiplaSelecao7)
#include "tst_pesquisamultiplaselecao7.moc"
