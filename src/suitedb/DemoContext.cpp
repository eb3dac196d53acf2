/*
 * Runs the inserts of all demo writers through cached statements, and opens a production order the
 * first time a weighing asks for it.
 */
#include "suitedb/DemoContext.h"

#include "suitedb/OracleDate.h"

namespace r13::suitedb {

void DemoContext::insert(const char *sql, std::initializer_list<QVariant> values)
{
    // The map compares pointers, not characters, so a literal's address identifies its statement.
    auto &statement = m_statements[sql];
    if (!statement)
        statement = std::make_unique<Statement>(m_db, sql);
    int index = 1;
    for (const QVariant &value : values)
        statement->bind(index++, value);
    statement->run();
    ++m_rows;
}

qint64 DemoContext::order(const QDate &day, qint64 line, qint64 family)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(day.toJulianDay()).arg(line).arg(family);
    const auto found = m_orders.constFind(key);
    if (found != m_orders.constEnd())
        return *found;
    // Reached once per day, line and family; later calls return the stored id.
    const qint64 id = nextId("ORDEM_PRODUCAO");
    insert(
        "INSERT INTO KEPLO_PCP_ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, DATA) VALUES (?1, ?2, ?3)",
        {id, catalog.tableOf.value(line * 100 + family), dayNumber(day)});
    m_orders.insert(key, id);
    return id;
}

} // namespace r13::suitedb
