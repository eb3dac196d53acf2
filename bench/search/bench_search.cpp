// The production-order lookup over a large list: time from Open to the first rows on screen, time
// of a search, time to mark every row, and how many cells the grid asks for while it scrolls
// (it must ask only for the rows in view). Usage: bench_search [orders]   (default 50000)

#include "Goal.h"
#include "db/ClientDataSet.h"
#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/Query.h"
#include "db/TypeMapping.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"
#include "support/ModalWatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace r13;

namespace {

// An odd count gives the median a true middle: after sorting 7 figures, values[3] has three on
// either side.
constexpr int kRuns = 7;

// Shared by the bare load and the dialog, so both timings cover the same rows and columns. It is
// also wrapped in "SELECT * FROM ( ... )", so it must stay a single select without a closing
// semicolon.
const QString kOrdersSql = QStringLiteral("select 0 sel, p.id_tabela_pcp \"Ordem Produção\", p.descricao "
                                          "\"Descrição\", p.data_abertura \"Data Abertura\"\n"
                                          "  from keplo_pcp.tabela_pcp p\n"
                                          " order by p.id_tabela_pcp");

// Builds the database in dependency order: the schema and the login come first through the suitedb
// helpers, then a direct handle writes the company, line and family rows that the orders refer to
// by key 1.
void fill(const QString &path, int orders)
{
    suitedb::createSuiteDatabase(path);
    suitedb::addUser(path, QStringLiteral("BENCH"), QStringLiteral("bench"));
    suitedb::setRolePassword(path, QStringLiteral("papel"));
    auto db = suitedb::openSqlite(path, false);
    suitedb::execSql(db.get(),
                     "INSERT INTO KEPLO_FIS_EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO');"
                     "INSERT INTO KEPLO_PCP_LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
                     "TIPO_PROCESSO) VALUES (1, 1, 'DESOSSA', 'D');"
                     "INSERT INTO KEPLO_PCP_FAMILIA VALUES (1, 1, 'TRASEIRO', 1, 1);");
    // The recursive part tests the previous i, so the numbers run from 1 to exactly `orders`.
    // Letting SQLite generate the rows in one statement keeps even a large list quick to build.
    // Order 99, for example, becomes "ORDEM 99 DESOSSA DIANTEIRO CÂMARA 3" with day number 45099.
    const QByteArray insert =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %1) INSERT INTO KEPLO_PCP_TABELA_PCP SELECT i, "
                       "'ORDEM ' || i || ' DESOSSA DIANTEIRO CÂMARA ' || (i % 12), 1, 1, "
                       "45000 + i % 700 FROM n")
            .arg(orders)
            .toUtf8();
    suitedb::execSql(db.get(), insert.constData());
}

// Takes its own copy because sorting reorders it. An even count gives the upper of the two middle
// values, and an empty list gives 0.0 instead of indexing past the end.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Counts what the grid asks of the model: every data() call passes through here.
class CountingProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // The base class declares data() const, so the tallies it updates have to be mutable. A row is
    // noted once per call, so one painted row appears many times in `rows` until the scroll loop
    // reduces it to distinct numbers.
    QVariant data(const QModelIndex &index, int role) const override
    {
        ++calls;
        rows.push_back(index.row());
        return QIdentityProxyModel::data(index, role);
    }
    // Both tallies are cleared before each scroll step; otherwise the per-step maxima would add up
    // over the whole scroll.
    mutable qint64 calls = 0;
    mutable std::vector<int> rows;
};

// Flushes after each figure, so those already measured are visible even if a later stage stops the
// program.
void figure(const char *name, double value, const char *unit)
{
    std::printf("%s: %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin while it is constructed. A
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and the lower bound turns that, or a negative
    // count, into one order.
    const int orders = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;

    // Declared before the connection, so it is destroyed after it: the database is let go before
    // the folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suite.db"));
    fill(path, orders);
    db::Connection connection;
    connection.setParam(db::ConnectionParams::Database, QStringLiteral("sqlite:") + path);
    connection.setParam(db::ConnectionParams::UserName, QStringLiteral("BENCH"));
    connection.setParam(db::ConnectionParams::Password, QStringLiteral("bench"));
    connection.setMapRules(db::mainConnectionRules());
    connection.open();
    // The role password must match the one fill() stored, and the statement needs the connection
    // already open.
    db::Query role(connection, {QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"papel\"")});
    role.execute();
    figure("orders", orders, "rows");

    // What the data layer alone takes to bring the rows into memory, for comparison.
    std::vector<double> loadOnly;
    // A new data set per run makes each open() fetch the rows again. It is constructed before the
    // clock starts, so only the open is timed; nanoseconds divided by 1e6 give milliseconds.
    for (int run = 0; run < kRuns; ++run) {
        db::ClientDataSet rows(connection,
                               {QStringLiteral("SELECT * FROM ("), kOrdersSql, QStringLiteral(")")});
        QElapsedTimer clock;
        clock.start();
        rows.open();
        loadOnly.push_back(clock.nsecsElapsed() / 1e6);
    }
    figure("data_layer_load_median", median(loadOnly), "ms");

    std::vector<double> toFirstRows, searchNarrow, searchAll, searchAllCpu, markAll;
    qint64 maxCallsPerStep = 0, maxRowsPerStep = 0, cellsInView = 0, stepsScrolled = 0, rowsInView = 0;
    int highestRow = 0;
    for (int run = 0; run < kRuns; ++run) {
        // One dialog per lookup, as the report window does it.
        search::TF_PesquisaMultiplaSelecao7 dialog(connection);
        // Declared ahead of the callback, which captures it by reference, but started only just
        // before Open, so building the dialog is not counted.
        QElapsedTimer clock;
        // Only the first run scrolls. The counting model is put into that run's dialog and goes
        // with it, so the later runs are timed without it.
        const bool scroll = run == 0;
        // Must be registered before Open is called, because the callback does its work while the
        // dialog is showing and Open has not yet returned.
        const auto watch = test::whenModalShown<search::TF_PesquisaMultiplaSelecao7>([&](auto *d) {
            QTableView *grid = d->grid();
            grid->viewport()->grab(); // painting the grid as the screen would: the first rows are drawn
            toFirstRows.push_back(clock.nsecsElapsed() / 1e6);

            auto *word = d->template findChild<QLineEdit *>(QStringLiteral("Word_Search"));
            auto *f3 = d->template findChild<QAction *>(QStringLiteral("Pesquisar1"));
            word->setText(QStringLiteral("99 DESOSSA")); // a few hundred rows
            // Started after the text is set, so the figure covers the search and the repaint but
            // not the typing. The text sought occurs only where the order number ends in 99, which
            // is 500 of 50000 orders.
            QElapsedTimer searchClock;
            searchClock.start();
            f3->trigger();
            grid->viewport()->grab();
            searchNarrow.push_back(searchClock.nsecsElapsed() / 1e6);

            word->clear(); // every row again
            searchClock.restart();
            // std::clock counts processor time used by the process, not elapsed time, so waiting
            // for other programs does not raise it.
            const std::clock_t cpu = std::clock();
            f3->trigger();
            grid->viewport()->grab();
            searchAll.push_back(searchClock.nsecsElapsed() / 1e6);
            searchAllCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);

            // Follows the empty search on purpose: the list holds every order again, so the click
            // marks all of them.
            searchClock.restart();
            d->template findChild<QAbstractButton *>(QStringLiteral("b_SelecionarTodos"))->click();
            grid->viewport()->grab();
            markAll.push_back(searchClock.nsecsElapsed() / 1e6);

            if (scroll) {
                // The counter is slipped in between the sorter and its source, so it sees what the
                // sorter passes down for the grid. This relies on the grid's model being a
                // QSortFilterProxyModel.
                auto *sorter = qobject_cast<QSortFilterProxyModel *>(grid->model());
                // The dialog is its parent and frees it, so it stays valid for as long as the grid
                // may ask it for data.
                auto *counter = new CountingProxy(d);
                counter->setSourceModel(sorter->sourceModel());
                sorter->setSourceModel(counter);
                // Changing the source resets the view; painting once here keeps that cost out of
                // the first scroll step and settles the layout before rows are counted.
                grid->viewport()->grab();
                // Rows that show only in part count too: first row 0 and last row 19 make 20.
                const int visibleRows = grid->rowAt(grid->viewport()->height() - 1) - grid->rowAt(0) + 1;
                cellsInView = qint64(visibleRows) * grid->model()->columnCount();
                QScrollBar *bar = grid->verticalScrollBar();
                // About 400 stops whatever the list size. A maximum of 49980 gives steps of 124,
                // the last stop being 49972. Below 400 the division gives 0, and the lower bound
                // of 1 keeps the loop moving.
                for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->maximum() / 400)) {
                    counter->calls = 0;
                    counter->rows.clear();
                    bar->setValue(value);
                    grid->viewport()->grab();
                    // std::unique merges only equal neighbours, so the rows must be sorted first:
                    // 4, 5, 4, 5 becomes 4, 4, 5, 5 and counts as two.
                    std::sort(counter->rows.begin(), counter->rows.end());
                    const auto distinct =
                        std::unique(counter->rows.begin(), counter->rows.end()) - counter->rows.begin();
                    maxRowsPerStep = std::max<qint64>(maxRowsPerStep, distinct);
                    maxCallsPerStep = std::max(maxCallsPerStep, counter->calls);
                    if (!counter->rows.empty())
                        highestRow = std::max(highestRow, counter->rows.back());
                    ++stepsScrolled;
                }
                rowsInView = visibleRows;
            }
            // Closing the dialog lets Open return, so the next run can start.
            d->reject();
        });
        clock.start();
        dialog.Open(kOrdersSql, 1, 2, 3);
        // Without this test a dialog that failed to appear would leave the lists empty and print
        // medians of 0.0 as if they were results.
        if (!watch.fired()) {
            std::fprintf(stderr, "the dialog never showed\n");
            return 1;
        }
    }
    figure("open_to_first_rows_median", median(toFirstRows), "ms");
    figure("search_narrow_median", median(searchNarrow), "ms");
    bench::printAgainstGoal("search_all_rows_median", median(searchAll), "ms", bench::Goal::AtMost, 100.0,
                            " to list every order again");
    // Processor time shows the same when the machine is shared.
    figure("search_all_rows_cpu_median", median(searchAllCpu), "ms");
    figure("mark_all_rows_median", median(markAll), "ms");
    figure("scroll_steps", double(stepsScrolled), "steps");
    figure("rows_in_view", double(rowsInView), "rows");
    figure("cells_in_view", double(cellsInView), "cells");
    // To be read against rows_in_view: a figure near the size of the whole list would mean that
    // the grid asks for rows it does not show.
    figure("rows_asked_per_scroll_step_max", double(maxRowsPerStep), "rows");
    figure("data_calls_per_scroll_step_max", double(maxCallsPerStep), "calls");
    figure("last_row_reached", highestRow, "row");
    return 0;
}
