#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace r13::db {

// One place in a statement where a parameter is written: ":NAME" or ":1".
struct ParamOccurrence {
    QString name; // as written, without the colon
    int offset;   // of the colon, in QChar units
    int length;   // colon included
};

// Finds the parameters of a statement on its tokens: nothing inside string literals (also
// Oracle's q'[...]' form), quoted identifiers or comments counts, nor "::" or ":=".
QList<ParamOccurrence> findParameters(const QString &sql);

// Distinct parameter names in order of first use, in capitals (names match without regard to case).
QStringList distinctParameterNames(const QList<ParamOccurrence> &occurrences);

// Key under which a parameter name is matched.
inline QString parameterKey(const QString &name)
{
    return name.toUpper();
}

} // namespace r13::db
