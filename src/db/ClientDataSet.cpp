#include "db/ClientDataSet.h"

#include "db/DbError.h"
#include "db/Query.h"

namespace r13::db {

ClientDataSet::ClientDataSet(Query &provider) : m_provider(&provider) {}

ClientDataSet::ClientDataSet(Connection &connection, const QStringList &sql)
    : m_ownQuery(std::make_unique<Query>(connection, sql)), m_provider(m_ownQuery.get())
{
}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setProvider(Query *provider)
{
    close();
    m_provider = provider;
    if (provider != m_ownQuery.get())
        m_ownQuery.reset();
}

void ClientDataSet::open()
{
    if (!m_provider)
        throw DbError(QStringLiteral("O conjunto de dados não tem consulta de origem."));
    close();
    load(m_provider->fetch());
}

} // namespace r13::db
