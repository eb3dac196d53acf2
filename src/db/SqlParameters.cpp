#include "db/SqlParameters.h"

namespace r13::db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a token that starts at `i` and is skipped whole, or `i` when none starts there.
int skipQuoted(const QString &sql, int i)
{
    const int n = sql.size();
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // Doubled quotes stay inside; the loop simply reopens the token after them.
        int j = i + 1;
        while (j < n && sql.at(j) != c)
            ++j;
        return qMin(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
        int j = i + 2;
        while (j < n && sql.at(j) != QLatin1Char('\n'))
            ++j;
        return j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    // q'<delim>...<close>'  (the quote follows q or Q that is not the end of a longer word)
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && sql.at(i + 1) == QLatin1Char('\'') &&
        (i == 0 || !isNameChar(sql.at(i - 1)))) {
        const QChar open = sql.at(i + 2);
        QChar close = open;
        if (open == QLatin1Char('['))
            close = QLatin1Char(']');
        else if (open == QLatin1Char('('))
            close = QLatin1Char(')');
        else if (open == QLatin1Char('{'))
            close = QLatin1Char('}');
        else if (open == QLatin1Char('<'))
            close = QLatin1Char('>');
        int j = i + 3;
        while (j + 1 < n && !(sql.at(j) == close && sql.at(j + 1) == QLatin1Char('\'')))
            ++j;
        return qMin(j + 2, n);
    }
    return i;
}

} // namespace

QList<ParamOccurrence> findParameters(const QString &sql)
{
    QList<ParamOccurrence> found;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const int skipped = skipQuoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c != QLatin1Char(':')) {
            ++i;
            continue;
        }
        if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) { // "::" is a cast, never a parameter
            i += 2;
            continue;
        }
        int j = i + 1;
        while (j < n && isNameChar(sql.at(j)))
            ++j;
        if (j > i + 1)
            found.append({sql.mid(i + 1, j - i - 1), i, j - i});
        i = qMax(j, i + 1);
    }
    return found;
}

QStringList distinctParameterNames(const QList<ParamOccurrence> &occurrences)
{
    QStringList names;
    for (const ParamOccurrence &p : occurrences) {
        const QString key = parameterKey(p.name);
        if (!names.contains(key))
            names.append(key);
    }
    return names;
}

} // namespace r13::db
