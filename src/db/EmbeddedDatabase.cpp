#include "db/EmbeddedDatabase.h"

namespace r13::db {

std::optional<QString> embeddedDatabaseFile(const QString &database)
{
    static const QString prefix = QStringLiteral("sqlite:");
    if (!database.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return database.mid(prefix.size());
}

} // namespace r13::db
