/*
 * Turns the flat token list into nested nodes and back into text. Parentheses are not kept as
 * tokens: building replaces each pair with a group node and sqlText writes them back, so the text
 * survives the round trip. The index helpers skip white space and comments on one level and do not
 * look inside groups.
 */
#include "suitedb/SqlTree.h"

#include "suitedb/EmbeddedSession.h"

namespace r13::suitedb {

SqlNodes buildSqlTree(const QVector<SqlToken> &tokens)
{
    // The first entry is the outermost level. For f(a) the stack grows to [f] [a], then the
    // closing parenthesis folds it into [f, group(a)].
    QVector<SqlNodes> stack(1);
    for (const SqlToken &token : tokens) {
        if (token.isSymbol("(")) {
            stack.push_back({});
        } else if (token.isSymbol(")")) {
            // With only the outermost level left there is no group to close, and taking it would
            // empty the stack.
            if (stack.size() == 1)
                throw SuiteDbError("ORA-00933: comando SQL não encerrado adequadamente (parêntese a mais)");
            SqlNodes inner = stack.takeLast();
            stack.last().push_back(SqlNode::group(std::move(inner)));
        } else {
            stack.last().push_back({token, false, {}});
        }
    }
    if (stack.size() != 1)
        throw SuiteDbError("ORA-00907: parêntese direito ausente");
    return stack.first();
}

QString sqlText(const SqlNodes &nodes)
{
    QString text;
    for (const SqlNode &node : nodes) {
        if (node.isGroup)
            text += QLatin1Char('(') + sqlText(node.children) + QLatin1Char(')');
        else
            text += node.token.text;
    }
    return text;
}

SqlNodes sqlFragment(const QString &sql)
{
    return buildSqlTree(tokenizeSql(sql));
}

qsizetype nextSignificant(const SqlNodes &nodes, qsizetype from)
{
    for (qsizetype i = from + 1; i < nodes.size(); ++i) {
        if (nodes[i].isSignificant())
            return i;
    }
    return -1;
}

qsizetype previousSignificant(const SqlNodes &nodes, qsizetype from)
{
    for (qsizetype i = from - 1; i >= 0; --i) {
        if (nodes[i].isSignificant())
            return i;
    }
    return -1;
}

} // namespace r13::suitedb
