// Any statement text: the dialect adapter gives SQL or a SuiteDbError, never anything else, and
// both backends see the same parameters (the embedded one scans the adapted text).
#include "FuzzCheck.h"
#include "db/SqlParameters.h"
#include "suitedb/DialectAdapter.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/SqlTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <optional>

using r13::fuzz::check;
namespace db = r13::db;
namespace suitedb = r13::suitedb;

namespace {

// Checks each parameter found against the text itself, then returns the distinct names, so that
// the caller can compare the statement before and after adapting.
QStringList checkedParameters(const QString &sql)
{
    const QList<db::ParamOccurrence> found = db::findParameters(sql);
    // End of the previous parameter. Lengths include the colon: in "a = :x and b = :yy" the first
    // sits at 4 with length 2, so `after` becomes 6, and the second covers 15 to 18, the end of
    // the text.
    int after = 0;
    for (const db::ParamOccurrence &p : found) {
        check(p.offset >= after && p.length == p.name.size() + 1 && p.offset + p.length <= sql.size(),
              "parameter outside its statement or overlapping the one before", sql);
        check(!p.name.isEmpty() && sql.mid(p.offset, p.length) == QLatin1Char(':') + p.name,
              "parameter is not where it says", sql);
        after = p.offset + p.length;
    }
    const QStringList names = db::distinctParameterNames(found);
    for (const QString &name : names)
        check(name == name.toUpper() && names.count(name) == 1, "parameter names not distinct capitals", sql);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    // A colon that starts no parameter is no SQL; the adapter may glue what follows onto it.
    bool loneColon = false;
    // The tokenizer may refuse the text. loneColon then stays false, and the checks below still
    // run on the same statement.
    try {
        QString joined;
        for (const suitedb::SqlToken &token : suitedb::tokenizeSql(sql)) {
            joined += token.text;
            loneColon = loneColon || token.isSymbol(":");
        }
        check(joined == sql, "tokens do not give back the statement", sql);
    } catch (const suitedb::SuiteDbError &) {
    }

    const QStringList parameters = checkedParameters(sql);
    std::optional<QString> adapted;
    // Only SuiteDbError counts as a refusal, and it leaves `adapted` empty. Any other exception
    // escapes and ends the run as a failure.
    try {
        adapted = suitedb::adaptToSqlite(sql);
    } catch (const suitedb::SuiteDbError &error) {
        check(QString::fromStdString(error.what()).size() > 0, "an error without a message", sql);
    }
    if (adapted && !loneColon) {
        // The lists are compared in order, so a parameter that moved ahead of another is caught as
        // well as one lost or added.
        const QStringList after = checkedParameters(*adapted);
        check(after == parameters, "adapting changed the parameters",
              sql + QStringLiteral("\n=>\n") + *adapted + QStringLiteral("\n") +
                  parameters.join(QLatin1Char(' ')) + QStringLiteral(" => ") + after.join(QLatin1Char(' ')));
    }
    return 0;
}
