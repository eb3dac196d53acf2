#pragma once

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "session/RolePasswordSetting.h"
#include "session/U_Global_Library.h"
#include "suitedb/DemoPlant.h"

#include <QString>

namespace r13::bench {

// Opens the session's main connection on a generated demo plant, as its user, company 1, with
// the plant's role password. Throws as Connection::open does.
inline void connectToPlant(db::Connection &connection, const QString &path,
                           const suitedb::DemoPlantOptions &options)
{
    qputenv(session::RolePasswordSetting::environmentVariable, options.rolePassword.toUtf8());
    connection.setParam(db::ConnectionParams::Database, QStringLiteral("sqlite:") + path);
    connection.setParam(db::ConnectionParams::UserName, options.user);
    connection.setParam(db::ConnectionParams::Password, options.password);
    connection.setParam(session::TGlobal_Library::DefaultCompany, QStringLiteral("1"));
    connection.open();
}

} // namespace r13::bench
