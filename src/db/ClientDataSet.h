#pragma once

#include "db/DataSet.h"

#include <QStringList>
#include <memory>

namespace r13::db {

class Connection;
class Query;

// All rows of a provider query in memory, in the statement's order. Opening runs the query
// with its current parameter values; edits of values are local and never written back.
class ClientDataSet : public DataSet {
public:
    ClientDataSet() = default;
    // Rows come from `provider`, which must outlive this data set.
    explicit ClientDataSet(Query &provider);
    // Rows come from a query of its own on `connection`.
    ClientDataSet(Connection &connection, const QStringList &sql);
    ~ClientDataSet() override;

    void setProvider(Query *provider);
    // The query that opening runs (to set its SQL and parameters); null when none is set.
    Query *provider() const { return m_provider; }

    // Runs the provider query and takes every row; an open data set is reloaded. On an error
    // the data set stays closed. Throws DbError.
    void open();
    void close() { clear(); }

private:
    std::unique_ptr<Query> m_ownQuery;
    Query *m_provider = nullptr;
};

} // namespace r13::db
