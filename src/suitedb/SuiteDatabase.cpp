/*
 * Creates suite database files and writes their users, company grants, role password and clock
 * offset. Each setting has a form that works on an open handle and one that takes a path, opens
 * the file for that single call and forwards to the first. Both kinds of password go through one
 * helper that stores only salt, hash and iteration count.
 */
#include "suitedb/SuiteDatabase.h"

#include "suitedb/EmbeddedSession.h"
#include "suitedb/PasswordHash.h"
#include "suitedb/Schema.h"
#include "suitedb/SqliteHandle.h"

#include <QFileInfo>

namespace r13::suitedb {

namespace {

// `sql` must number its parameters as name, salt, hash, iterations. The count is stored with each
// row, so a password is checked with the count it was hashed with.
void storeHash(sqlite3 *db, const char *sql, const QString &name, const QString &password)
{
    const PasswordHash hash = PasswordHash::make(password);
    Statement insert(db, sql);
    insert.bind(1, name);
    insert.bind(2, QString::fromLatin1(hash.salt));
    insert.bind(3, QString::fromLatin1(hash.hash));
    insert.bind(4, qint64(hash.iterations));
    insert.run();
}

template <typename Action> void onFile(const QString &path, Action &&action)
{
    if (!QFileInfo::exists(path))
        throw SuiteDbError(QStringLiteral("Banco de dados \"%1\" não encontrado").arg(path).toStdString());
    // The handle closes when `action` returns or throws, so `action` must not keep the pointer.
    SqliteHandle db = openSqlite(path, false);
    action(db.get());
}

} // namespace

void createSuiteDatabase(const QString &path)
{
    // Needed because opening with `create` would accept an existing file as well.
    if (QFileInfo::exists(path))
        throw SuiteDbError(QStringLiteral("O arquivo \"%1\" já existe").arg(path).toStdString());
    SqliteHandle db = openSqlite(path, true);
    createSuiteSchema(db.get());
}

void addUser(sqlite3 *db, const QString &user, const QString &password)
{
    // Trimmed before the test, so a name of blanks only is refused too.
    const QString name = user.trimmed().toUpper();
    if (name.isEmpty())
        throw SuiteDbError("Nome de usuário vazio");
    storeHash(db,
              "INSERT OR REPLACE INTO SUITEDB_USER (USERNAME, SALT, PASSWORD_HASH, ITERATIONS) VALUES (?1, "
              "?2, ?3, ?4)",
              name, password);
}

void addUser(const QString &path, const QString &user, const QString &password)
{
    onFile(path, [&](sqlite3 *db) { addUser(db, user, password); });
}

void grantCompany(sqlite3 *db, const QString &user, double company)
{
    Statement insert(db,
                     "INSERT OR IGNORE INTO KEPLO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2)");
    // Folded as in addUser, so the grant is stored under the same spelling as the user.
    insert.bind(1, user.trimmed().toUpper());
    insert.bind(2, company);
    insert.run();
}

void grantCompany(const QString &path, const QString &user, double company)
{
    onFile(path, [&](sqlite3 *db) { grantCompany(db, user, company); });
}

void setRolePassword(sqlite3 *db, const QString &password)
{
    storeHash(db,
              "INSERT OR REPLACE INTO SUITEDB_ROLE (ROLE_NAME, SALT, PASSWORD_HASH, ITERATIONS) VALUES (?1, "
              "?2, ?3, ?4)",
              QStringLiteral("KEPLO_USER"), password);
}

void setRolePassword(const QString &path, const QString &password)
{
    onFile(path, [&](sqlite3 *db) { setRolePassword(db, password); });
}

void setServerClockOffset(sqlite3 *db, double days)
{
    Statement update(
        db, "INSERT OR REPLACE INTO SUITEDB_SETTING (NAME, VALUE) VALUES ('SERVER_CLOCK_OFFSET_DAYS', ?1)");
    // 17 significant digits let the double be read back exactly. Fractions and negative values
    // work: 0.5 is twelve hours ahead, -1 a day behind.
    update.bind(1, QString::number(days, 'g', 17));
    update.run();
}

void setServerClockOffset(const QString &path, double days)
{
    onFile(path, [&](sqlite3 *db) { setServerClockOffset(db, days); });
}

} // namespace r13::suitedb
