// Oracle's built-in functions as our statements see them, over SQLite values.
#include "suitedb/FunctionRegistry.h"
#include "suitedb/OracleDate.h"

#include <cmath>

namespace r13::suitedb {

namespace {

// DECODE compares like Oracle: NULL matches NULL, a number matches the same number in any form.
bool decodeMatches(sqlite3_value *expression, sqlite3_value *search, const SessionState &state)
{
    if (isNull(expression) || isNull(search))
        return isNull(expression) && isNull(search);
    if (isNumber(expression)) {
        const auto number = numberOf(search);
        return number && *number == sqlite3_value_double(expression);
    }
    return textOf(expression, state) == textOf(search, state);
}

void decode(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        resultError(context, QStringLiteral("ORA-00938: argumentos insuficientes para a função DECODE"));
        return;
    }
    const SessionState &state = sessionStateOf(context);
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i], state)) {
            sqlite3_result_value(context, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(context, argv[i]);
    else
        sqlite3_result_null(context);
}

void nvl(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, isNull(argv[0]) ? argv[2] : argv[1]);
}

// || with Oracle's rule: NULL counts as empty text, and an empty result is NULL.
// Runs for every row of a report, so it joins the UTF-8 bytes SQLite already holds; only real
// numbers (decimal separator) and blobs take the way through QString.
void concat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const SessionState &state = sessionStateOf(context);
    QByteArray text;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            text += QByteArray::number(sqlite3_value_int64(argv[i]));
            break;
        case SQLITE_TEXT:
            text.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                        sqlite3_value_bytes(argv[i]));
            break;
        default:
            text += textOf(argv[i], state).toUtf8();
            break;
        }
    }
    if (text.isEmpty())
        return sqlite3_result_null(context);
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

struct ScalarRows {
    sqlite3_value *value;
    qint64 count;
};

void scalarStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *rows = static_cast<ScalarRows *>(sqlite3_aggregate_context(context, sizeof(ScalarRows)));
    if (!rows) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (++rows->count > 1) {
        resultError(context,
                    QStringLiteral("ORA-01427: a subconsulta de uma única linha retorna mais de uma linha"));
        return;
    }
    rows->value = sqlite3_value_dup(argv[0]);
}

void scalarFinal(sqlite3_context *context)
{
    auto *rows = static_cast<ScalarRows *>(sqlite3_aggregate_context(context, 0));
    if (!rows)
        return sqlite3_result_null(context);
    if (rows->count == 1 && rows->value)
        sqlite3_result_value(context, rows->value);
    else if (rows->count > 1)
        resultError(context,
                    QStringLiteral("ORA-01427: a subconsulta de uma única linha retorna mais de uma linha"));
    else
        sqlite3_result_null(context);
    sqlite3_value_free(rows->value);
    rows->value = nullptr;
}

void toChar(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const SessionState &state = sessionStateOf(context);
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(context);
    if (argc == 1)
        return resultText(context, textOf(argv[0], state));
    const auto days = numberOf(argv[0]);
    const QString format = textOf(argv[1], state);
    if (!days)
        return resultError(context, QStringLiteral("ORA-01722: número inválido"));
    try {
        const auto text = formatOracleDate(*days, format);
        if (!text)
            return resultError(context, QStringLiteral("ORA-01821: formato de data não reconhecido"));
        resultText(context, *text);
    } catch (const std::exception &error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

void toDate(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    if (isNumber(argv[0]))
        return sqlite3_result_value(context, argv[0]);
    const SessionState &state = sessionStateOf(context);
    const QString format = argc > 1 ? textOf(argv[1], state) : QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    try {
        sqlite3_result_double(context, parseOracleDate(textOf(argv[0], state), format));
    } catch (const std::exception &error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

// CAST(x AS DATE), rewritten by the adapter: a DATE keeps the time of day to the second, so a
// bound date-time keeps its time and only its milliseconds round away; text reads as TO_DATE.
void castDate(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    if (!isNumber(argv[0]))
        return toDate(context, 1, argv);
    const double days = sqlite3_value_double(argv[0]);
    const double whole = std::floor(days);
    // The same sum the database stores a date-time as, so equal seconds compare equal.
    sqlite3_result_double(context, whole + std::round((days - whole) * 86400.0) / 86400.0);
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    const auto number = numberOf(argv[0]);
    if (!number)
        return resultError(context, QStringLiteral("ORA-01722: número inválido"));
    resultNumber(context, *number);
}

// TRUNC(number [, digits]) toward zero; TRUNC(date [, 'DD']) to the start of the day.
void trunc(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    const auto number = numberOf(argv[0]);
    if (!number)
        return resultError(context, QStringLiteral("ORA-01722: número inválido"));
    if (argc == 1)
        return resultNumber(context, std::trunc(*number));
    if (const auto digits = isNumber(argv[1]) ? numberOf(argv[1]) : std::nullopt) {
        const double scale = std::pow(10.0, std::trunc(*digits));
        return resultNumber(context, std::trunc(*number * scale) / scale);
    }
    const QString format = textOf(argv[1], sessionStateOf(context)).toUpper();
    if (format == QLatin1String("DD") || format == QLatin1String("DDD") || format == QLatin1String("J"))
        return resultNumber(context, std::floor(*number));
    resultError(context, QStringLiteral("ORA-01821: formato de data não reconhecido"));
}

void upper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0], sessionStateOf(context)).toUpper());
}

void lower(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0], sessionStateOf(context)).toLower());
}

// Oracle trims blanks only, and an all-blank text becomes NULL.
void trim(sqlite3_context *context, int, sqlite3_value **argv)
{
    QString text = textOf(argv[0], sessionStateOf(context));
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    resultText(context, text.mid(start, end - start));
}

void substr(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const QString text = textOf(argv[0], sessionStateOf(context));
    const auto position = numberOf(argv[1]);
    const auto length = argc > 2 ? numberOf(argv[2]) : std::optional<double>(double(text.size()));
    if (text.isNull() || !position || !length || *length < 1)
        return sqlite3_result_null(context);
    qsizetype start = qsizetype(std::trunc(*position));
    if (start == 0)
        start = 1;
    if (start < 0)
        start += text.size() + 1;
    if (start < 1 || start > text.size())
        return sqlite3_result_null(context);
    resultText(context, text.mid(start - 1, qsizetype(std::trunc(*length))));
}

// LIKE is case-sensitive in Oracle; SQLite's own folds ASCII letters.
bool likeMatches(const QString &pattern, qsizetype p, const QString &text, qsizetype t, QChar escape)
{
    while (p < pattern.size()) {
        const QChar c = pattern.at(p);
        if (!escape.isNull() && c == escape && p + 1 < pattern.size()) {
            if (t >= text.size() || text.at(t) != pattern.at(p + 1))
                return false;
            p += 2;
            ++t;
        } else if (c == QLatin1Char('%')) {
            while (p < pattern.size() && pattern.at(p) == QLatin1Char('%'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = t; k <= text.size(); ++k) {
                if (likeMatches(pattern, p, text, k, escape))
                    return true;
            }
            return false;
        } else if (c == QLatin1Char('_')) {
            if (t >= text.size())
                return false;
            ++p;
            ++t;
        } else {
            if (t >= text.size() || text.at(t) != c)
                return false;
            ++p;
            ++t;
        }
    }
    return t == text.size();
}

void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(context);
    const SessionState &state = sessionStateOf(context);
    const QString escape = argc > 2 ? textOf(argv[2], state) : QString();
    if (argc > 2 && escape.size() != 1)
        return resultError(
            context, QStringLiteral("ORA-01425: o caractere de escape deve ser uma string de tamanho 1"));
    const bool match = likeMatches(textOf(argv[0], state), 0, textOf(argv[1], state), 0,
                                   escape.isEmpty() ? QChar() : escape[0]);
    sqlite3_result_int(context, match ? 1 : 0);
}

} // namespace

void registerOracleFunctions(sqlite3 *db, const std::shared_ptr<SessionState> &state)
{
    registerFunction(db, "DECODE", -1, decode, state);
    registerFunction(db, "NVL", 2, nvl, state);
    registerFunction(db, "NVL2", 3, nvl2, state);
    registerFunction(db, "R13_CONCAT", -1, concat, state);
    registerFunction(db, "R13_CAST_DATE", 1, castDate, state);
    registerAggregate(db, "R13_SCALAR", 1, scalarStep, scalarFinal, state);
    registerFunction(db, "TO_CHAR", 1, toChar, state);
    registerFunction(db, "TO_CHAR", 2, toChar, state);
    registerFunction(db, "TO_DATE", 1, toDate, state);
    registerFunction(db, "TO_DATE", 2, toDate, state);
    registerFunction(db, "TO_NUMBER", 1, toNumber, state);
    registerFunction(db, "TRUNC", 1, trunc, state);
    registerFunction(db, "TRUNC", 2, trunc, state);
    registerFunction(db, "UPPER", 1, upper, state);
    registerFunction(db, "LOWER", 1, lower, state);
    registerFunction(db, "TRIM", 1, trim, state);
    registerFunction(db, "SUBSTR", 2, substr, state);
    registerFunction(db, "SUBSTR", 3, substr, state);
    registerFunction(db, "LIKE", 2, like, state);
    registerFunction(db, "LIKE", 3, like, state);
}

} // namespace r13::suitedb
