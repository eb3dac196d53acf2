// Loads report-sized rows from the embedded database into a client data set and scrolls a
// model over them. Usage: bench_db_clientdataset [rows]   (default 100000)

#include "db/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DataSetModel.h"
#include "db/DayNumber.h"
#include "db/TypeMapping.h"
#include "platform/ProcessMemory.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace r13::db;

namespace {

// Builds a throwaway SQLite file with one wide table, opens it through a Connection, and times a
// first load, a reopen with a model attached, and random 40-row screens read through that model.
// The steps depend on their order: the schema and user are created first, fill() adds the rows,
// and only then does the data set connect. Memory is read on either side of the first load, so the
// model and the scrolling stay out of that figure. The results go to stdout as one "name: value
// unit" line each.
const char *const createTable = R"(
CREATE TABLE MAPA (DATA_ENTRADA DATE, DESCRICAO VARCHAR2(40), OP NUMBER(8), OP_DESCRICAO VARCHAR2(120),
  LINHA_PRODUCAO_OP VARCHAR2(80), SIF VARCHAR2(120), REFERENCIA_RASTREABILIDADE NUMBER(1), DATA_ABATE DATE,
  SEQUENCIA_ABATE NUMBER(6), BANDA CHAR(1), ID_ENDERECO_ALMOXARIFADO NUMBER(10), CAMARA NUMBER(4),
  DESCRICAO_CAMARA VARCHAR2(60), LOTE NUMBER(6), NUMERO_DIA VARCHAR2(20), PESO NUMBER(12,3),
  CLASSIFICACAO_RASTREABILIDADE CHAR(1), DESTINO VARCHAR2(20), ID_LINHA_PRODUCAO NUMBER(8),
  LINHA_PRODUCAO VARCHAR2(80), TOTAL_ABATIDO NUMBER, USUARIO VARCHAR2(30), ID_LOTE_ENTRADA NUMBER(10),
  CODIGO_SIF VARCHAR2(10), STATUS VARCHAR2(100), HORARIO_DESOSSA VARCHAR2(8), DATA_MOVIMENTO DATE,
  CLASSIFICACAO_CHILE_A VARCHAR2(5))
)";

// A negative reading becomes exactly -1 instead of being scaled; otherwise 2.5 MiB gives 2560.
qint64 residentKiB()
{
    const double megabytes = r13::platform::residentMegabytes();
    return megabytes < 0 ? -1 : qint64(megabytes * 1024.0);
}

// Rows are a pure function of their index, so the same count gives the same data on each run. A
// count of zero or less leaves the table empty.
void fill(const QString &path, int rows)
{
    auto db = r13::suitedb::openSqlite(path, false);
    r13::suitedb::execSql(db.get(), createTable);
    // One transaction around the whole loop spares SQLite a commit per row.
    r13::suitedb::inTransaction(db.get(), [&] {
        // The INSERT names no columns, so its 28 placeholders follow the order of CREATE TABLE; a
        // column added there needs a placeholder and a bind at the same position here.
        r13::suitedb::Statement insert(
            db.get(), "INSERT INTO MAPA VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                      "?,?,?,?)");
        const double day0 = toDayNumber(QDate(2024, 3, 1));
        const QStringList kinds{QStringLiteral("TRASEIRO"), QStringLiteral("PONTA DE AGULHA"),
                                QStringLiteral("DIANTEIRO")};
        for (int i = 0; i < rows; ++i) {
            // 2000 rows share a day and 500 share an OP, so each full day has four OPs: row 4600
            // falls on day 2 with OP 1009. Both values rise with i, so rows go in already in the
            // order the query asks for.
            const int day = i / 2000;
            const int op = 1000 + i / 500;
            int c = 1;
            insert.bind(c++, day0 + day);
            insert.bind(c++, kinds[i % 3]);
            insert.bind(c++, qint64(op));
            // The day in this text wraps after 28, so it stays a two-digit 01 to 28 however many
            // rows are asked for.
            insert.bind(c++, QStringLiteral("%1 DESOSSA BOI - Abate: %2/03/2024")
                                 .arg(op)
                                 .arg(day % 28 + 1, 2, 10, QLatin1Char('0')));
            insert.bind(c++, QStringLiteral("(1) LINHA DE DESOSSA 1"));
            insert.bind(c++, QStringLiteral("Serviço de Inspeção Federal - 1234 - FRIGORÍFICO"));
            insert.bind(c++, qint64(i % 3 + 1));
            insert.bind(c++, day0 + day - 1);
            insert.bind(c++, qint64(i % 1200 + 1));
            insert.bind(c++, QString::fromLatin1(i % 2 ? "B" : "A"));
            insert.bind(c++, qint64(10 + i % 40));
            insert.bind(c++, qint64(i % 40));
            insert.bind(c++, QStringLiteral("%1 - CAMARA FRIA").arg(i % 40));
            insert.bind(c++, qint64(i % 300));
            // Different in every row, unlike the descriptions, which repeat.
            insert.bind(c++, QStringLiteral("BR%1").arg(100000000 + i));
            // Weights run from 40.0 to 139.6 in steps of 0.1.
            insert.bind(c++, 40.0 + (i % 997) / 10.0);
            insert.bind(c++, QStringLiteral("E"));
            insert.bind(c++, QStringLiteral("UE-CL"));
            insert.bind(c++, qint64(1));
            insert.bind(c++, QStringLiteral("(1) LINHA DE DESOSSA 1"));
            insert.bind(c++, qint64(2400));
            insert.bind(c++, QStringLiteral("OPERADOR"));
            insert.bindNull(c++);
            insert.bind(c++, QStringLiteral("1234"));
            insert.bind(c++, QStringLiteral("UE, CHILE, EUA, CHINA %1").arg(i % 7));
            insert.bind(c++, QStringLiteral("%1:%2:%3")
                                 .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                                 .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0')));
            // The time of day is the fraction of the day number, matching the HH:MM:SS text above:
            // row 43200 gives .5 and 12:00:00.
            insert.bind(c++, day0 + day + (i % 86400) / 86400.0);
            insert.bind(c++, QStringLiteral("C1"));
            insert.run();
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Declared outside the try block, so the connection and data set are destroyed before the
    // directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    try {
        r13::suitedb::createSuiteDatabase(path);
        r13::suitedb::addUser(path, QStringLiteral("BENCH"), QStringLiteral("bench-senha"));
        fill(path, rows);

        Connection connection;
        connection.setParam(ConnectionParams::Database, QStringLiteral("sqlite:") + path);
        connection.setParam(ConnectionParams::UserName, QStringLiteral("BENCH"));
        connection.setParam(ConnectionParams::Password, QStringLiteral("bench-senha"));
        connection.setMapRules(mainConnectionRules());
        connection.open();

        ClientDataSet cds(connection, {QStringLiteral("SELECT * FROM MAPA ORDER BY DATA_ENTRADA, OP")});
        const qint64 before = residentKiB();
        QElapsedTimer timer;
        timer.start();
        cds.open();
        const double loadMs = double(timer.nsecsElapsed()) / 1e6;
        const qint64 after = residentKiB();

        DataSetModel model(&cds);
        timer.restart();
        cds.open(); // a reopen resets the model: no per-row work may show here beyond the fetch
        const double reopenMs = double(timer.nsecsElapsed()) / 1e6;

        // One screen is 40 rows of every column; jump to 1000 places as a scroll bar drag would.
        const int screens = 1000;
        // The fixed seed repeats the same jumps, which keeps timings and the checksum comparable
        // between runs with equal row counts.
        QRandomGenerator random(42);
        qsizetype chars = 0;
        timer.restart();
        for (int s = 0; s < screens; ++s) {
            // With 40 rows or fewer the bound becomes 1, so each screen starts at row 0 and the
            // loop below stops at the last row.
            const int top = int(random.bounded(qMax(1, model.rowCount() - 40)));
            for (int r = top; r < qMin(top + 40, model.rowCount()); ++r) {
                for (int c = 0; c < model.columnCount(); ++c)
                    chars += model.data(model.index(r, c)).toString().size();
            }
        }
        const double screenUs = double(timer.nsecsElapsed()) / 1e3 / screens;

        std::printf("rows: %d rows\n", cds.rowCount());
        std::printf("columns: %d columns\n", cds.fieldCount());
        std::printf("load: %.1f ms\n", loadMs);
        std::printf("reopen: %.1f ms\n", reopenMs);
        std::printf("memory_after_load: %lld KiB\n", static_cast<long long>(after - before));
        // Growth of 102400 KiB over 100000 rows prints as 1049 bytes; the test avoids dividing by
        // zero when no rows were requested.
        std::printf("memory_per_row: %.0f bytes\n", rows > 0 ? double(after - before) * 1024.0 / rows : 0.0);
        std::printf("screen_of_40_rows: %.1f us\n", screenUs);
        std::printf("checksum: %lld chars\n", static_cast<long long>(chars));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_db_clientdataset: %s\n", e.what());
        return 1;
    }
    return 0;
}
