#include "suitedb/EmbeddedSession.h"

#include "suitedb/PasswordHash.h"
#include "suitedb/Schema.h"
#include "suitedb/SessionState.h"
#include "suitedb/SqliteHandle.h"

#include <sqlite3.h>

namespace r13::suitedb {

namespace {

const char *const kLogonDenied = "ORA-01017: nome do usuário/senha inválido; logon negado";

bool startsWith(const char *name, const char *prefix)
{
    return name && sqlite3_strnicmp(name, prefix, int(qstrlen(prefix))) == 0;
}

// Oracle grants stand-in: the suite's tables need the role; the embedded database's own tables
// (password hashes, settings) are closed to every session statement.
int authorize(void *data, int action, const char *first, const char *, const char *, const char *)
{
    const auto *state = static_cast<const SessionState *>(data);
    if (state->internalDepth > 0)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        break;
    default:
        return SQLITE_OK;
    }
    if (startsWith(first, "SUITEDB_"))
        return SQLITE_DENY;
    if (startsWith(first, "KEPLO") && !state->roleEnabled)
        return SQLITE_DENY;
    return SQLITE_OK;
}

void checkCredentials(sqlite3 *db, const QString &user, const QString &password)
{
    Statement lookup(db, "SELECT SALT, PASSWORD_HASH, ITERATIONS FROM SUITEDB_USER WHERE USERNAME = ?1");
    lookup.bind(1, user);
    PasswordHash stored;
    if (lookup.step())
        stored = {lookup.columnText(0).toLatin1(), lookup.columnText(1).toLatin1(), int(lookup.columnInt(2))};
    if (!stored.matches(password))
        throw SuiteDbError(kLogonDenied);
}

bool isSuiteDatabase(sqlite3 *db)
{
    Statement probe(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'SUITEDB_USER'");
    return probe.step() && probe.columnInt(0) == 1;
}

} // namespace

std::unique_ptr<EmbeddedSession> EmbeddedSession::attach(sqlite3 *db, const QString &user,
                                                         const QString &password)
{
    if (!db)
        throw SuiteDbError("Conexão com o banco embutido não aberta");
    bool suiteFile = false;
    try {
        suiteFile = isSuiteDatabase(db);
    } catch (const SuiteDbError &error) {
        // Only a file that is no database at all is the wrong file; a locked or damaged one
        // must say so, or the user would replace a good database.
        if ((sqlite3_errcode(db) & 0xff) != SQLITE_NOTADB)
            throw SuiteDbError(std::string("Não foi possível ler o banco de dados: ") + error.what());
        suiteFile = false;
    }
    if (!suiteFile)
        throw SuiteDbError("ORA-12154: o arquivo informado não é um banco de dados da suíte");
    // Oracle folds unquoted user names to capitals.
    const QString name = user.trimmed().toUpper();
    checkCredentials(db, name, password);

    // A double-quoted name is always an identifier, as in Oracle: an unknown column is an error,
    // never a text value that silently matches every row.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    auto state = std::make_shared<SessionState>();
    state->user = name;
    registerOracleFunctions(db, state);
    registerSuiteRoutines(db, state);
    execSql(db, sessionWorkTableSql());
    // The registered functions own `state`, so it outlives every statement the authorizer sees.
    sqlite3_set_authorizer(db, authorize, state.get());
    return std::unique_ptr<EmbeddedSession>(new EmbeddedSession(state));
}

EmbeddedSession::EmbeddedSession(std::shared_ptr<SessionState> state) : m_state(std::move(state)) {}

EmbeddedSession::~EmbeddedSession() = default;

double EmbeddedSession::company() const
{
    return m_state->company;
}

bool EmbeddedSession::roleEnabled() const
{
    return m_state->roleEnabled;
}

QString EmbeddedSession::user() const
{
    return m_state->user;
}

} // namespace r13::suitedb
