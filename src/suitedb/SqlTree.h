#pragma once

#include "suitedb/SqlTokenizer.h"

#include <QString>
#include <QVector>

namespace r13::suitedb {

// A token, or a parenthesised group of nodes. Rewrites work on one nesting level at a time,
// which is what makes "the operand before ||" or "the clause this subquery sits in" cheap to find.
struct SqlNode {
    SqlToken token{SqlToken::Space, {}};
    bool isGroup = false;
    QVector<SqlNode> children; // inside the parentheses, when isGroup

    static SqlNode word(const QString &text) { return {{SqlToken::Word, text}, false, {}}; }
    static SqlNode symbol(const QString &text) { return {{SqlToken::Symbol, text}, false, {}}; }
    static SqlNode space() { return {{SqlToken::Space, QStringLiteral(" ")}, false, {}}; }
    static SqlNode group(QVector<SqlNode> inner) { return {{SqlToken::Symbol, {}}, true, std::move(inner)}; }

    bool isSignificant() const { return isGroup || token.isSignificant(); }
    bool isWord(const char *upper) const { return !isGroup && token.isWord(upper); }
    bool isSymbol(const char *symbol) const { return !isGroup && token.isSymbol(symbol); }
};

using SqlNodes = QVector<SqlNode>;

// Nests tokens by parentheses; throws SuiteDbError when they do not balance.
SqlNodes buildSqlTree(const QVector<SqlToken> &tokens);
// Turns nodes back into SQL text.
QString sqlText(const SqlNodes &nodes);
// Parses a small SQL fragment written by the adapter itself.
SqlNodes sqlFragment(const QString &sql);

// Index of the next / previous significant node from `from` (exclusive), or -1.
qsizetype nextSignificant(const SqlNodes &nodes, qsizetype from);
qsizetype previousSignificant(const SqlNodes &nodes, qsizetype from);
// First significant node of a group's contents, or -1.
inline qsizetype firstSignificant(const SqlNodes &nodes)
{
    return nextSignificant(nodes, -1);
}

} // namespace r13::suitedb
