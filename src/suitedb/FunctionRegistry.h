#pragma once

#include "suitedb/SessionState.h"

#include <QString>
#include <optional>
#include <sqlite3.h>

namespace r13::suitedb {

using ScalarFunction = void (*)(sqlite3_context *, int, sqlite3_value **);

// Registers a scalar function (`arguments` -1: any number) that can reach `state` through
// sessionStateOf(). Throws SuiteDbError.
void registerFunction(sqlite3 *db, const char *name, int arguments, ScalarFunction function,
                      const std::shared_ptr<SessionState> &state, bool deterministic = true);
void registerAggregate(sqlite3 *db, const char *name, int arguments, ScalarFunction step,
                       void (*final)(sqlite3_context *), const std::shared_ptr<SessionState> &state);

// Oracle's view of SQLite values.
bool isNull(sqlite3_value *value);
bool isNumber(sqlite3_value *value);
// The number a value holds or spells; nothing for NULL or text that is not a number.
std::optional<double> numberOf(sqlite3_value *value);
// A value as Oracle would turn it into text: numbers without a trailing ".0", the session's
// decimal separator. A null QString for NULL.
QString textOf(sqlite3_value *value, const SessionState &state);
QString numberText(double number, const SessionState &state);

// Results: an empty text is NULL, as in Oracle; whole numbers come back as integers.
void resultText(sqlite3_context *context, const QString &text);
void resultNumber(sqlite3_context *context, double number);
void resultError(sqlite3_context *context, const QString &message);

} // namespace r13::suitedb
