#pragma once

#include "suitedb/SqlTree.h"

namespace r13::suitedb {

// Rewrites the Oracle forms inside a SELECT, INSERT, UPDATE or DELETE that SQLite reads
// differently: schema-qualified names and package routines, SYSDATE and USER, unquoted names
// (upper-cased, as Oracle reports them), '' (Oracle's NULL), MINUS, || (NULL counts as empty
// text) and scalar subqueries (more than one row is an error). Works level by level.
class ExpressionRewriter {
public:
    // `statementLevel` is true for the outermost level of a statement.
    void rewrite(SqlNodes &nodes, bool statementLevel);

private:
    void rewriteWords(SqlNodes &nodes);
    void rewriteConcatenations(SqlNodes &nodes);
    void wrapScalarSubqueries(SqlNodes &nodes, bool statementLevel);
};

// Throws SuiteDbError naming the first Oracle-only form in `nodes` (at any depth) that the
// embedded database cannot run: (+) joins, CONNECT BY, ROWNUM, MERGE, database links, ...
void rejectUnsupportedForms(const SqlNodes &nodes);

// The message prefix of every such error.
QString unsupportedFormMessage(const QString &form);

} // namespace r13::suitedb
