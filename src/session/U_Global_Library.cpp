#include "session/U_Global_Library.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/TypeMapping.h"
#include "session/CompanyCheck.h"
#include "session/DailyLog.h"
#include "session/RolePasswordSetting.h"

namespace r13::session {

TGlobal_Library *Global_Library = nullptr;

namespace {

const QString setEmpresaStatement = QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;");

// The database's own reason stays, with where the role password came from so that a person can
// correct it; the statement and the password never reach the message.
[[noreturn]] void throwRoleError(const db::DbError &error, const QString &statement,
                                 const RolePasswordSetting &setting)
{
    QString reason = error.driverText().isEmpty() ? error.message() : error.driverText();
    reason.remove(statement);
    reason = db::DbError::redact(reason);
    throw db::DbError(QStringLiteral("Não foi possível habilitar a atribuição KEPLO_USER: %1\n%2")
                          .arg(reason, setting.origin()),
                      reason);
}

} // namespace

TGlobal_Library::TGlobal_Library()
{
    Q_ASSERT_X(!Global_Library, "TGlobal_Library", "one session module at a time");
    DBXConnection.setMapRules(db::mainConnectionRules());
    // One login and one thread for every statement of the library: the windows' threads never
    // wait on the database, and a request's work-table rows are the session's own.
    DBXConnection.setOwnThread(true);
    DBXConnection.setAfterConnect([this](db::Connection &sender) { DBXConnectionAfterConnect(sender); });
    SQLconectionThreads.setBeforeConnect(
        [this](db::Connection &sender) { SQLconectionThreadsBeforeConnect(sender); });
    FormCreate();
    if (!Global_Library)
        Global_Library = this;
}

TGlobal_Library::~TGlobal_Library()
{
    if (Global_Library == this)
        Global_Library = nullptr;
    DBXConnection.close();
    SQLconectionThreads.close();
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads.close();
}

void TGlobal_Library::DBXConnectionAfterConnect(db::Connection &Sender)
{
    db::Query query(Sender);

    const RolePasswordSetting setting;
    const QString role = roleStatement(setting.value());
    query.setSql({role});
    try {
        query.execute();
    } catch (const db::DbError &error) {
        throwRoleError(error, role, setting);
    }

    query.setSql({QStringLiteral("BEGIN KEPLO.SET_NLS_PARAMETERS; END;")});
    query.execute();

    const std::optional<double> company = companyFromText(Sender.param(DefaultCompany));
    if (company)
        checkCompany(Sender, *company);
    query.setSql({setEmpresaStatement});
    query.bindDouble(QStringLiteral("empresa"), company.value_or(0));
    query.execute();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(db::Connection &Sender)
{
    db::ConnectionParams params = DBXConnection.params();
    params.setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
    Sender.setParams(params);
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    checkCompany(DBXConnection, codigo_empresa);
    db::Query query(DBXConnection, {setEmpresaStatement});
    query.bindDouble(QStringLiteral("empresa"), codigo_empresa);
    query.execute();
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome) const
{
    DailyLog().save(msg, Nome);
}

} // namespace r13::session
