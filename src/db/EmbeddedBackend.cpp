#include "db/EmbeddedBackend.h"

#include "db/DayNumber.h"
#include "db/DbError.h"
#include "db/RowSetBuilder.h"
#include "db/SqlParameters.h"
#include "db/SqliteProblem.h"
#include "suitedb/DialectAdapter.h"
#include "suitedb/EmbeddedSession.h"

#include <chrono>
#include <exception>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace r13::db {

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// The adapted statement with each distinct parameter turned into ?N, and the values by N - 1.
struct NumberedStatement {
    QByteArray utf8;
    std::vector<BoundValue> values;
};

NumberedStatement numberParameters(const QString &adapted, const QString &original, const ParamValues &values)
{
    const QList<ParamOccurrence> occurrences = findParameters(adapted);
    const QStringList keys = distinctParameterNames(occurrences);
    NumberedStatement out;
    for (const QString &key : keys) {
        const auto it = values.constFind(key);
        if (it == values.constEnd())
            throw DbError(QStringLiteral("O parâmetro '%1' não tem valor.").arg(key), {}, original);
        out.values.push_back(*it);
    }
    QString text;
    int from = 0;
    for (const ParamOccurrence &p : occurrences) {
        text += adapted.mid(from, p.offset - from);
        text += QLatin1Char('?') + QString::number(keys.indexOf(parameterKey(p.name)) + 1);
        from = p.offset + p.length;
    }
    text += adapted.mid(from);
    out.utf8 = text.toUtf8();
    return out;
}

int bindOne(sqlite3_stmt *stmt, int index, const BoundValue &bound)
{
    switch (bound.kind) {
    case BindKind::Null:
        return sqlite3_bind_null(stmt, index);
    case BindKind::Double:
        return sqlite3_bind_double(stmt, index, bound.value.toDouble());
    case BindKind::Int32:
    case BindKind::Int16:
        return sqlite3_bind_int64(stmt, index, bound.value.toLongLong());
    case BindKind::Date:
        return sqlite3_bind_double(stmt, index, toDayNumber(bound.value.toDate()));
    case BindKind::DateTime:
        return sqlite3_bind_double(stmt, index, toDayNumber(bound.value.toDateTime()));
    case BindKind::Text: {
        const QString text = bound.value.toString();
        if (text.isEmpty()) // to the suite's database an empty text is null
            return sqlite3_bind_null(stmt, index);
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

QVariant readCell(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        if (bytes == 0) // the suite's database never hands out an empty text, only null
            return {};
        return QString::fromUtf8(text, bytes);
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QByteArray(data, sqlite3_column_bytes(stmt, column));
    }
    default:
        return {};
    }
}

// Virtual-machine steps between two calls of the progress handler: often enough to answer a
// cancel within milliseconds, rare enough to cost nothing measurable.
constexpr int StepsPerProgressCall = 4096;

// A locked database is waited for this long (the driver's own default), in short sleeps that an
// interrupt ends at once.
constexpr int BusyWaitMs = 5000;
constexpr int BusySleepMs = 10;

// Reports progress from inside sqlite3_step, where no exception may pass: what the callback
// throws is kept, the statement is interrupted, and rethrow() lets it go on afterwards.
class ProgressHandler {
public:
    ProgressHandler(sqlite3 *handle, const Backend::Progress &progress)
        : m_handle(handle), m_progress(progress)
    {
        if (m_progress)
            sqlite3_progress_handler(m_handle, StepsPerProgressCall, &ProgressHandler::call, this);
    }
    ~ProgressHandler()
    {
        if (m_progress)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    ProgressHandler(const ProgressHandler &) = delete;
    ProgressHandler &operator=(const ProgressHandler &) = delete;

    void rowRead() { ++m_rows; }
    // Outside a step: what the callback throws goes through.
    void report() const
    {
        if (m_progress)
            m_progress(m_rows);
    }
    void rethrow() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    static int call(void *self) noexcept
    {
        auto *handler = static_cast<ProgressHandler *>(self);
        if (handler->m_error)
            return 1;
        try {
            handler->m_progress(handler->m_rows);
            return 0;
        } catch (...) {
            handler->m_error = std::current_exception();
            return 1;
        }
    }

    sqlite3 *m_handle;
    const Backend::Progress &m_progress;
    qint64 m_rows = 0;
    std::exception_ptr m_error;
};

} // namespace

EmbeddedBackend::EmbeddedBackend(sqlite3 *handle, std::unique_ptr<suitedb::EmbeddedSession> session)
    : m_handle(handle), m_session(std::move(session))
{
    sqlite3_busy_handler(m_handle, &EmbeddedBackend::waitWhileLocked, this);
}

int EmbeddedBackend::waitWhileLocked(void *self, int attempts) noexcept
{
    const auto *backend = static_cast<const EmbeddedBackend *>(self);
    if (backend->m_interrupted || attempts >= BusyWaitMs / BusySleepMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(BusySleepMs));
    return 1;
}

void EmbeddedBackend::interrupt()
{
    m_interrupted = true;
    sqlite3_interrupt(m_handle);
}

EmbeddedBackend::~EmbeddedBackend() = default;

StatementResult EmbeddedBackend::run(const QString &sql, const ParamValues &values,
                                     const QList<MapRule> &rules, const Progress &progress)
{
    QString adapted;
    try {
        adapted = suitedb::adaptToSqlite(sql);
    } catch (const suitedb::SuiteDbError &e) {
        const QString text = QString::fromUtf8(e.what());
        throw DbError(text, text, sql);
    }
    const NumberedStatement numbered = numberParameters(adapted, sql, values);
    m_interrupted = false;
    ProgressHandler handler(m_handle, progress);
    const auto fail = [&](int code) {
        handler.rethrow(); // a cancel from the progress callback, not a database error
        const QString text = code == SQLITE_MISUSE && sqlite3_errcode(m_handle) == SQLITE_OK
                                 ? QString::fromUtf8(sqlite3_errstr(code))
                                 : QString::fromUtf8(sqlite3_errmsg(m_handle));
        const QString problem = sqliteProblem(code);
        return DbError(problem.isEmpty() ? text : problem, text, sql);
    };

    StatementResult result;
    RowSetBuilder builder;
    const char *tail = numbered.utf8.constData();
    const char *end = tail + numbered.utf8.size();
    // The adapter may turn one Oracle block into several statements: run them in turn.
    while (tail < end) {
        sqlite3_stmt *raw = nullptr;
        const char *next = nullptr;
        int rc = sqlite3_prepare_v2(m_handle, tail, int(end - tail), &raw, &next);
        StatementHandle stmt(raw);
        if (rc != SQLITE_OK)
            throw fail(rc);
        tail = next;
        if (!stmt) // only blanks or a comment were left
            continue;
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt.get()); ++i) {
            const char *name = sqlite3_bind_parameter_name(stmt.get(), i);
            const size_t number = name ? size_t(QByteArray(name + 1).toUInt()) : 0;
            if (number == 0 || number > numbered.values.size())
                throw DbError(QStringLiteral("Parâmetro sem nome no comando."), {}, sql);
            rc = bindOne(stmt.get(), i, numbered.values[number - 1]);
            if (rc != SQLITE_OK)
                throw fail(rc);
        }
        const int columns = sqlite3_column_count(stmt.get());
        if (columns > 0) {
            builder = RowSetBuilder();
            for (int c = 0; c < columns; ++c) {
                const char *decl = sqlite3_column_decltype(stmt.get(), c);
                builder.addColumn(QString::fromUtf8(sqlite3_column_name(stmt.get(), c)),
                                  embeddedDeclaredType(decl ? QString::fromUtf8(decl) : QString()));
            }
            result.hasColumns = true;
        }
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                builder.append(readCell(stmt.get(), c));
            handler.rowRead();
        }
        if (rc != SQLITE_DONE)
            throw fail(rc);
        if (columns == 0)
            result.rowsAffected = sqlite3_changes(m_handle);
    }
    if (result.hasColumns)
        result.rows = builder.finish(rules, [&handler] { handler.report(); });
    return result;
}

} // namespace r13::db
