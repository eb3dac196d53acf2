#include "suitedb/ExpressionRewriter.h"

#include "suitedb/EmbeddedSession.h"
#include "suitedb/SchemaNames.h"

namespace r13::suitedb {

namespace {

bool isOneOfWords(const SqlNode &node, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (node.isWord(word))
            return true;
    }
    return false;
}

bool isNameToken(const SqlNode &node)
{
    return !node.isGroup &&
           (node.token.kind == SqlToken::Word || node.token.kind == SqlToken::QuotedIdentifier);
}

// A token that a word written right beside it would run into.
bool runsIntoWord(const SqlNodes &nodes, qsizetype index)
{
    if (index < 0 || index >= nodes.size() || nodes[index].isGroup)
        return false;
    const SqlToken::Kind kind = nodes[index].token.kind;
    return kind == SqlToken::Word || kind == SqlToken::Parameter || kind == SqlToken::Number;
}

bool isArithmetic(const SqlNodes &nodes, qsizetype index)
{
    if (index < 0)
        return false;
    const SqlNode &node = nodes[index];
    return node.isSymbol("+") || node.isSymbol("-") || node.isSymbol("*") || node.isSymbol("/");
}

// Clause bookkeeping of one level: whether a comma separates tables or select-list items.
struct ClauseTracker {
    bool inFrom = false;
    bool inSelectList = false;

    void see(const SqlNode &node)
    {
        if (node.isGroup || node.token.kind != SqlToken::Word)
            return;
        if (node.isWord("SELECT")) {
            inSelectList = true;
            inFrom = false;
        } else if (node.isWord("FROM") || node.isWord("JOIN")) {
            inSelectList = false;
            inFrom = true;
        } else if (isOneOfWords(node, {"WHERE", "ON", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT",
                                       "EXCEPT", "MINUS", "SET", "VALUES", "USING"})) {
            inSelectList = false;
            inFrom = false;
        }
    }
};

// Index just past the operand that starts at `start`, or -1 when no operand starts there.
qsizetype operandEnd(const SqlNodes &nodes, qsizetype start)
{
    const SqlNode &node = nodes[start];
    if (node.isGroup)
        return start + 1;
    switch (node.token.kind) {
    case SqlToken::String:
    case SqlToken::Number:
    case SqlToken::Parameter:
        return start + 1;
    case SqlToken::Word:
    case SqlToken::QuotedIdentifier:
        break;
    default:
        return -1;
    }
    if (node.isWord("CASE")) {
        int depth = 0;
        for (qsizetype i = start; i < nodes.size(); ++i) {
            if (nodes[i].isWord("CASE"))
                ++depth;
            else if (nodes[i].isWord("END") && --depth == 0)
                return i + 1;
        }
        throw SuiteDbError("ORA-00905: palavra-chave END ausente na expressão CASE");
    }
    qsizetype end = start + 1;
    while (end + 1 < nodes.size() && nodes[end].isSymbol(".") && isNameToken(nodes[end + 1]))
        end += 2;
    const qsizetype next = nextSignificant(nodes, end - 1);
    // "WHERE (A) || 'x'": a parenthesis after a keyword starts the next operand, it is no call.
    const bool keyword = isOneOfWords(node, {"SELECT", "DISTINCT", "WHERE", "AND", "OR", "NOT", "WHEN",
                                             "THEN", "ELSE", "ON", "HAVING", "BY", "LIKE", "BETWEEN"});
    if (node.token.kind == SqlToken::Word && !keyword && next >= 0 && nodes[next].isGroup)
        return next + 1;
    return end;
}

// CAST(x AS DATE) at nodes[i] becomes R13_CAST_DATE(x): SQLite would read DATE as a numeric
// affinity and keep a bound date-time's milliseconds, which an Oracle DATE has not.
bool rewriteDateCast(SqlNodes &nodes, qsizetype i)
{
    const qsizetype open = nextSignificant(nodes, i);
    if (open < 0 || !nodes[open].isGroup)
        return false;
    SqlNodes &inside = nodes[open].children;
    const qsizetype type = previousSignificant(inside, inside.size());
    const qsizetype as = type < 0 ? -1 : previousSignificant(inside, type);
    if (as < 0 || !inside[type].isWord("DATE") || !inside[as].isWord("AS"))
        return false;
    inside.erase(inside.begin() + as, inside.end());
    while (!inside.isEmpty() && !inside.last().isSignificant())
        inside.removeLast();
    nodes[i] = SqlNode::word(QStringLiteral("R13_CAST_DATE"));
    nodes.erase(nodes.begin() + i + 1, nodes.begin() + open);
    return true;
}

SqlNodes callOf(const QString &function)
{
    return {SqlNode::word(function), SqlNode::group({})};
}

} // namespace

QString unsupportedFormMessage(const QString &form)
{
    return QStringLiteral("Forma do Oracle não suportada pelo banco embutido: %1").arg(form);
}

void rejectUnsupportedForms(const SqlNodes &nodes)
{
    auto reject = [](const char *form) {
        throw SuiteDbError(unsupportedFormMessage(QString::fromUtf8(form)).toStdString());
    };
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const SqlNode &node = nodes[i];
        if (node.isGroup) {
            const qsizetype first = firstSignificant(node.children);
            if (first >= 0 && node.children[first].isSymbol("+") && nextSignificant(node.children, first) < 0)
                reject("junção externa (+)");
            rejectUnsupportedForms(node.children);
            continue;
        }
        const qsizetype next = nextSignificant(nodes, i);
        const bool nextIs = next >= 0;
        if (node.isWord("CONNECT") && nextIs && nodes[next].isWord("BY"))
            reject("CONNECT BY");
        if (node.isWord("START") && nextIs && nodes[next].isWord("WITH"))
            reject("START WITH");
        if (node.isWord("PRIOR"))
            reject("PRIOR");
        if (node.isWord("ROWNUM"))
            reject("ROWNUM");
        if (node.isWord("ROWID"))
            reject("ROWID");
        if (node.isWord("MERGE"))
            reject("MERGE");
        if (node.isWord("PIVOT") || node.isWord("UNPIVOT"))
            reject("PIVOT");
        if (node.isWord("SYSTIMESTAMP"))
            reject("SYSTIMESTAMP");
        if (node.isWord("DECLARE") || node.isWord("BEGIN"))
            reject("bloco PL/SQL dentro de um comando");
        if (node.isSymbol("@"))
            reject("database link (@)");
        if (node.isSymbol(":="))
            reject("atribuição PL/SQL (:=)");
    }
}

void ExpressionRewriter::rewrite(SqlNodes &nodes, bool statementLevel)
{
    rewriteWords(nodes);
    for (SqlNode &node : nodes) {
        if (node.isGroup)
            rewrite(node.children, false);
    }
    rewriteConcatenations(nodes);
    wrapScalarSubqueries(nodes, statementLevel);
}

void ExpressionRewriter::rewriteWords(SqlNodes &nodes)
{
    ClauseTracker clause;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        SqlNode &node = nodes[i];
        if (!node.isGroup && node.token.kind == SqlToken::String && node.token.text == QLatin1String("''")) {
            node = SqlNode::word(QStringLiteral("NULL")); // Oracle: the empty text is NULL
            // "''FROM": the word must not run into its neighbours.
            if (runsIntoWord(nodes, i + 1))
                nodes.insert(i + 1, SqlNode::space());
            if (runsIntoWord(nodes, i - 1))
                nodes.insert(i++, SqlNode::space());
            continue;
        }
        if (node.isGroup || node.token.kind != SqlToken::Word)
            continue;
        const qsizetype prev = previousSignificant(nodes, i);
        const QString upper = node.token.text.toUpper();
        const bool qualifiedByPrevious = i > 0 && nodes[i - 1].isSymbol(".");
        const bool qualifiesNext = i + 1 < nodes.size() && nodes[i + 1].isSymbol(".");

        if (!qualifiedByPrevious && qualifiesNext && isSuiteSchema(upper) && i + 2 < nodes.size() &&
            !nodes[i + 2].isGroup && nodes[i + 2].token.kind == SqlToken::Word) {
            QStringList parts = {upper, nodes[i + 2].token.text.toUpper()};
            qsizetype end = i + 3;
            if (end + 1 < nodes.size() && nodes[end].isSymbol(".") && !nodes[end + 1].isGroup &&
                nodes[end + 1].token.kind == SqlToken::Word) {
                parts << nodes[end + 1].token.text.toUpper();
                end += 2;
            }
            const qsizetype next = nextSignificant(nodes, end - 1);
            const bool followedByArguments = next >= 0 && nodes[next].isGroup;
            const bool tableContext =
                prev >= 0 &&
                (isOneOfWords(nodes[prev], {"FROM", "JOIN", "INTO", "UPDATE", "DELETE", "TABLE"}) ||
                 (nodes[prev].isSymbol(",") && clause.inFrom));
            SqlNodes replacement;
            if (parts.size() == 3 && !isSuitePackage(parts[0], parts[1])) {
                // SCHEMA.TABLE.COLUMN
                replacement = {SqlNode::word(embeddedName(parts.mid(0, 2))),
                               SqlNode::symbol(QStringLiteral(".")), SqlNode::word(parts[2])};
            } else if (parts.size() == 2 && tableContext) {
                replacement = {SqlNode::word(embeddedName(parts))};
            } else if (followedByArguments) {
                replacement = {SqlNode::word(embeddedName(parts))};
            } else {
                replacement = callOf(embeddedName(parts)); // Oracle calls a routine without arguments bare
            }
            nodes.erase(nodes.begin() + i, nodes.begin() + end);
            for (qsizetype k = 0; k < replacement.size(); ++k)
                nodes.insert(i + k, replacement[k]);
            i += replacement.size() - 1;
            continue;
        }

        if (upper == QLatin1String("CAST") && !qualifiedByPrevious && rewriteDateCast(nodes, i))
            continue;

        const bool pseudoColumn = (upper == QLatin1String("SYSDATE") || upper == QLatin1String("USER")) &&
                                  !qualifiedByPrevious && !qualifiesNext &&
                                  !(prev >= 0 && nodes[prev].isWord("AS"));
        if (pseudoColumn) {
            const qsizetype next = nextSignificant(nodes, i);
            if (next >= 0 && nodes[next].isGroup) {
                node.token.text = upper;
                continue;
            }
            // A bare select-list item keeps the column name Oracle gives it.
            const bool wholeItem =
                clause.inSelectList && prev >= 0 &&
                (isOneOfWords(nodes[prev], {"SELECT", "DISTINCT"}) || nodes[prev].isSymbol(",")) &&
                (next < 0 || nodes[next].isSymbol(",") || nodes[next].isWord("FROM"));
            SqlNodes replacement = callOf(QStringLiteral("R13_") + upper);
            if (wholeItem)
                replacement << SqlNode::space() << SqlNode::word(QStringLiteral("AS")) << SqlNode::space()
                            << SqlNode::word(upper);
            nodes.erase(nodes.begin() + i);
            for (qsizetype k = 0; k < replacement.size(); ++k)
                nodes.insert(i + k, replacement[k]);
            i += replacement.size() - 1;
            continue;
        }

        node.token.text = upper == QLatin1String("MINUS") ? QStringLiteral("EXCEPT") : upper;
        clause.see(node);
    }
}

void ExpressionRewriter::rewriteConcatenations(SqlNodes &nodes)
{
    qsizetype i = 0;
    while (i < nodes.size()) {
        if (!nodes[i].isSignificant()) {
            ++i;
            continue;
        }
        const qsizetype end = operandEnd(nodes, i);
        if (end < 0) {
            ++i;
            continue;
        }
        qsizetype op = nextSignificant(nodes, end - 1);
        if (op < 0 || !nodes[op].isSymbol("||")) {
            i = nodes[i].isWord("CASE") ? i + 1 : end;
            continue;
        }
        QVector<QPair<qsizetype, qsizetype>> operands = {{i, end}};
        while (op >= 0 && nodes[op].isSymbol("||")) {
            const qsizetype start = nextSignificant(nodes, op);
            const qsizetype stop = start < 0 ? -1 : operandEnd(nodes, start);
            if (stop < 0)
                throw SuiteDbError("ORA-00936: expressão ausente após ||");
            operands.push_back({start, stop});
            op = nextSignificant(nodes, stop - 1);
        }
        if (isArithmetic(nodes, previousSignificant(nodes, i)) || isArithmetic(nodes, op))
            throw SuiteDbError(
                unsupportedFormMessage(QStringLiteral("|| junto de + - * / sem parênteses")).toStdString());
        SqlNodes arguments;
        for (const auto &[start, stop] : operands) {
            SqlNodes operand = nodes.mid(start, stop - start);
            rewriteConcatenations(operand);
            if (!arguments.isEmpty())
                arguments << SqlNode::symbol(QStringLiteral(",")) << SqlNode::space();
            arguments << operand;
        }
        const qsizetype last = operands.last().second;
        nodes.erase(nodes.begin() + i, nodes.begin() + last);
        nodes.insert(i, SqlNode::group(arguments));
        nodes.insert(i, SqlNode::word(QStringLiteral("R13_CONCAT")));
        // "AND'a'||'b'": the call must not run into the word before it.
        if (runsIntoWord(nodes, i - 1))
            nodes.insert(i++, SqlNode::space());
        i += 2;
    }
}

void ExpressionRewriter::wrapScalarSubqueries(SqlNodes &nodes, bool statementLevel)
{
    ClauseTracker clause;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        SqlNode &node = nodes[i];
        if (!node.isGroup) {
            clause.see(node);
            continue;
        }
        const qsizetype first = firstSignificant(node.children);
        if (first < 0 || !(node.children[first].isWord("SELECT") || node.children[first].isWord("WITH")))
            continue;
        const qsizetype prev = previousSignificant(nodes, i);
        const qsizetype next = nextSignificant(nodes, i);
        const bool setOperand =
            (prev >= 0 && isOneOfWords(nodes[prev], {"UNION", "INTERSECT", "EXCEPT", "ALL"})) ||
            (next >= 0 && isOneOfWords(nodes[next], {"UNION", "INTERSECT", "EXCEPT"}));
        const bool listOrTable =
            prev >= 0 && (isOneOfWords(nodes[prev], {"IN", "EXISTS", "ANY", "SOME", "FROM", "JOIN", "AS"}) ||
                          (nodes[prev].isSymbol(",") && clause.inFrom));
        const bool wholeLevel = prev < 0 && (statementLevel || next < 0);
        if (setOperand || listOrTable || wholeLevel)
            continue;
        // Oracle raises ORA-01427 when a scalar subquery finds more than one row; SQLite would take
        // the first. R13_SCALAR is an aggregate that fails on a second row.
        SqlNodes inner =
            sqlFragment(QStringLiteral("SELECT NULL AS R13_SCALAR_VALUE WHERE 0 UNION ALL SELECT * FROM "));
        inner << SqlNode::group(node.children);
        SqlNodes outer = sqlFragment(QStringLiteral("SELECT R13_SCALAR(R13_SCALAR_VALUE) FROM "));
        outer << SqlNode::group(inner);
        node.children = outer;
    }
}

} // namespace r13::suitedb
