#pragma once

#include <QString>
#include <QVector>

namespace r13::suitedb {

// One lexical token of an Oracle statement. Concatenating the texts of all tokens gives back
// the statement exactly, so a rewrite touches only the tokens it means to.
struct SqlToken {
    enum Kind { Space, Comment, Word, QuotedIdentifier, String, Number, Parameter, Symbol };
    Kind kind;
    QString text;

    bool isWord(const char *upper) const;
    bool isSymbol(const char *symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
    bool isSignificant() const { return kind != Space && kind != Comment; }
};

// Splits Oracle SQL into tokens. Throws SuiteDbError on an unterminated literal, quoted
// identifier or comment, and on literal forms the embedded database does not take (q'...').
QVector<SqlToken> tokenizeSql(const QString &sql);

} // namespace r13::suitedb
