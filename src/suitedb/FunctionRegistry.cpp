#include "suitedb/FunctionRegistry.h"

#include "suitedb/EmbeddedSession.h"

#include <cmath>

namespace r13::suitedb {

namespace {

void releaseState(void *data)
{
    delete static_cast<std::shared_ptr<SessionState> *>(data);
}

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK)
        throw SuiteDbError(sqlite3_errmsg(db));
}

} // namespace

SessionState &sessionStateOf(sqlite3_context *context)
{
    return **static_cast<std::shared_ptr<SessionState> *>(sqlite3_user_data(context));
}

void registerFunction(sqlite3 *db, const char *name, int arguments, ScalarFunction function,
                      const std::shared_ptr<SessionState> &state, bool deterministic)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // SQLite calls releaseState also when registration fails.
    check(db, sqlite3_create_function_v2(db, name, arguments, flags, new std::shared_ptr<SessionState>(state),
                                         function, nullptr, nullptr, releaseState));
}

void registerAggregate(sqlite3 *db, const char *name, int arguments, ScalarFunction step,
                       void (*final)(sqlite3_context *), const std::shared_ptr<SessionState> &state)
{
    check(db, sqlite3_create_function_v2(db, name, arguments, SQLITE_UTF8,
                                         new std::shared_ptr<SessionState>(state), nullptr, step, final,
                                         releaseState));
}

bool isNull(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

bool isNumber(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

std::optional<double> numberOf(sqlite3_value *value)
{
    if (isNumber(value))
        return sqlite3_value_double(value);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    bool ok = false;
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const double number =
        QString::fromUtf8(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString numberText(double number, const SessionState &state)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    QString text = QString::number(number, 'g', 15);
    if (state.nlsSet)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString textOf(sqlite3_value *value, const SessionState &state)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(value), state);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *context, double number)
{
    if (number == std::trunc(number) && std::fabs(number) < 9e15)
        sqlite3_result_int64(context, qint64(number));
    else
        sqlite3_result_double(context, number);
}

void resultError(sqlite3_context *context, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

} // namespace r13::suitedb
