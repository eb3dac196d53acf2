#include "suitedb/DialectAdapter.h"

#include "suitedb/EmbeddedSession.h"
#include "suitedb/ExpressionRewriter.h"
#include "suitedb/SchemaNames.h"
#include "suitedb/SqlTree.h"

namespace r13::suitedb {

namespace {

[[noreturn]] void unsupported(const QString &form)
{
    throw SuiteDbError(unsupportedFormMessage(form).toStdString());
}

// The significant nodes of a level, in order.
QVector<const SqlNode *> significantNodes(const SqlNodes &nodes)
{
    QVector<const SqlNode *> result;
    for (const SqlNode &node : nodes) {
        if (node.isSignificant())
            result << &node;
    }
    return result;
}

QString unquotedName(const SqlToken &token)
{
    if (token.kind == SqlToken::QuotedIdentifier)
        return token.text.mid(1, token.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return token.text;
}

// X'..' keeps any character of a name or password from being read as SQL.
QString blobLiteral(const QString &text)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(text.toUtf8().toHex()));
}

// "BEGIN SCHEMA.[PACKAGE.]ROUTINE[(args)]; END;" becomes "SELECT SCHEMA_[PACKAGE_]ROUTINE(args)".
QString adaptCallBlock(const SqlNodes &nodes)
{
    const auto items = significantNodes(nodes);
    qsizetype k = 1;
    QStringList parts;
    while (k < items.size() && !items[k]->isGroup && items[k]->token.kind == SqlToken::Word &&
           !items[k]->isWord("END")) {
        parts << items[k]->token.text.toUpper();
        ++k;
        if (k < items.size() && items[k]->isSymbol("."))
            ++k;
        else
            break;
    }
    SqlNodes arguments;
    if (k < items.size() && items[k]->isGroup)
        arguments = items[k++]->children;
    rejectUnsupportedForms(arguments);
    const bool shapeOk = !parts.isEmpty() && parts.size() <= 3 && isSuiteSchema(parts.first()) &&
                         (parts.size() < 3 || isSuitePackage(parts[0], parts[1])) && k + 1 < items.size() &&
                         items[k]->isSymbol(";") && items[k + 1]->isWord("END") &&
                         (k + 2 == items.size() || (k + 3 == items.size() && items[k + 2]->isSymbol(";")));
    if (!shapeOk)
        unsupported(QStringLiteral("bloco PL/SQL que não é a chamada de uma rotina da suíte"));
    SqlNodes call = {SqlNode::word(QStringLiteral("SELECT")), SqlNode::space(),
                     SqlNode::word(embeddedName(parts)), SqlNode::group(arguments)};
    ExpressionRewriter().rewrite(call, true);
    return sqlText(call);
}

// "SET ROLE name IDENTIFIED BY password" becomes a call of R13_SET_ROLE. Nothing of the statement
// goes into an error message: it carries a password.
QString adaptSetRole(const SqlNodes &nodes)
{
    auto items = significantNodes(nodes);
    if (!items.isEmpty() && items.last()->isSymbol(";"))
        items.removeLast();
    auto isName = [](const SqlNode *node) {
        return !node->isGroup &&
               (node->token.kind == SqlToken::Word || node->token.kind == SqlToken::QuotedIdentifier);
    };
    if (items.size() == 3 && items[1]->isWord("ROLE") && isName(items[2]))
        return QStringLiteral("SELECT R13_SET_ROLE(%1, NULL)")
            .arg(blobLiteral(unquotedName(items[2]->token).toUpper()));
    const bool shapeOk = items.size() == 6 && items[1]->isWord("ROLE") && isName(items[2]) &&
                         items[3]->isWord("IDENTIFIED") && items[4]->isWord("BY") && isName(items[5]);
    if (!shapeOk)
        unsupported(QStringLiteral("SET ROLE fora da forma SET ROLE <atribuição> IDENTIFIED BY <senha>"));
    const QString role = items[2]->token.kind == SqlToken::Word ? items[2]->token.text.toUpper()
                                                                : unquotedName(items[2]->token);
    return QStringLiteral("SELECT R13_SET_ROLE(%1, %2)")
        .arg(blobLiteral(role), blobLiteral(unquotedName(items[5]->token)));
}

} // namespace

QString adaptToSqlite(const QString &oracleSql)
{
    SqlNodes nodes = buildSqlTree(tokenizeSql(oracleSql));
    const qsizetype first = firstSignificant(nodes);
    if (first < 0)
        throw SuiteDbError("ORA-00900: comando SQL vazio");
    const SqlNode &head = nodes[first];
    if (head.isWord("SET"))
        return adaptSetRole(nodes);
    if (head.isWord("DECLARE"))
        unsupported(QStringLiteral("bloco PL/SQL com DECLARE"));
    if (head.isWord("BEGIN"))
        return adaptCallBlock(nodes);
    rejectUnsupportedForms(nodes);
    if (head.isWord("COMMIT") || head.isWord("ROLLBACK"))
        return oracleSql;
    if (head.isWord("DELETE")) {
        const qsizetype next = nextSignificant(nodes, first);
        if (next >= 0 && !nodes[next].isWord("FROM")) {
            nodes.insert(first + 1, SqlNode::word(QStringLiteral("FROM")));
            nodes.insert(first + 1, SqlNode::space());
        }
    } else if (!(head.isGroup || head.isWord("SELECT") || head.isWord("WITH") || head.isWord("INSERT") ||
                 head.isWord("UPDATE"))) {
        unsupported(head.isGroup ? QStringLiteral("comando") : head.token.text.toUpper());
    }
    ExpressionRewriter().rewrite(nodes, true);
    return sqlText(nodes);
}

} // namespace r13::suitedb
