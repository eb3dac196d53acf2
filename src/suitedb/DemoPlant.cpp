#include "suitedb/DemoPlant.h"

#include "platform/DiskFull.h"
#include "platform/FileReplace.h"
#include "platform/ScratchFile.h"
#include "suitedb/DemoContext.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/Schema.h"
#include "suitedb/SuiteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <string_view>
#include <utility>

namespace r13::suitedb {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw SuiteDbError(message.toStdString());
}

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

std::string syncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString().toStdString();
    return platform::syncToDisk(file.handle());
}

// A generation's partial file beside `target`: removed when the generation fails, and the
// leftovers of killed generations of the same target go when the next one starts.
platform::ScratchFile reserveBeside(const QFileInfo &target)
{
    try {
        return platform::ScratchFile(target.absolutePath(), target.fileName(), QStringLiteral(".partial"),
                                     platform::ScratchFile::Kind::File);
    } catch (const std::runtime_error &error) {
        throw SuiteDbError(error.what());
    }
}

// SQLite's words for a full volume are English and say nothing of what to do.
[[noreturn]] void writeFailed(sqlite3 *db, const QString &path, const SuiteDbError &error)
{
    // The rollback after a failed transaction resets the codes; SQLite's words stay in the error.
    const bool diskFull =
        (sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL ||
        platform::isDiskFullCode(sqlite3_system_errno(db)) ||
        std::string_view(error.what()).find(sqlite3_errstr(SQLITE_FULL)) != std::string_view::npos;
    if (!diskFull)
        throw error;
    refuse(QStringLiteral("Não foi possível gravar \"%1\": %2.")
               .arg(QDir::toNativeSeparators(path), QString::fromUtf8(platform::DiskFullReason)));
}

void checkOptions(const DemoPlantOptions &options)
{
    if (options.days < 1 || options.days > 3660)
        refuse(QStringLiteral("Número de dias inválido: %1 (use de 1 a 3660)").arg(options.days));
    if (options.carcassesPerDay < 1 || options.carcassesPerDay > 20000)
        refuse(QStringLiteral("Número de carcaças por dia inválido: %1 (use de 1 a 20000)")
                   .arg(options.carcassesPerDay));
    if (!options.endDate.isValid())
        refuse(QStringLiteral("Data final inválida"));
    if (options.user.trimmed().isEmpty())
        refuse(QStringLiteral("Usuário vazio"));
}

void fillPlant(sqlite3 *db, const DemoPlantOptions &options, DemoPlantSummary &summary)
{
    createSuiteSchema(db);
    inTransaction(db, [&] {
        addUser(db, options.user, options.password);
        grantCompany(db, options.user, 1);
        grantCompany(db, options.user, 2);
        setRolePassword(db, options.rolePassword);
        DemoContext context(db, options.seed);
        writeDemoCatalog(context, options);
        // The last slaughter day is the end date, so a fresh report window's default dates show it.
        summary.firstSlaughter = options.endDate.addDays(1 - options.days);
        summary.lastDeboning = options.endDate;
        for (int d = 0; d < options.days; ++d) {
            const QDate slaughter = summary.firstSlaughter.addDays(d);
            writeDemoSlaughterDay(context, slaughter, options.carcassesPerDay);
            writeDemoPieceLots(context, slaughter);
            writeDemoReceptions(context, slaughter);
        }
        summary.rows = context.rows() + 4; // plus the user, two rights and the role
    });
    execSql(db, "ANALYZE");
}

} // namespace

DemoPlantSummary generateDemoPlant(const QString &path, const DemoPlantOptions &options)
{
    checkOptions(options);
    const QFileInfo target(path);
    if (target.exists() && !options.force)
        refuse(QStringLiteral("O arquivo \"%1\" já existe; use --force para substituí-lo").arg(path));
    if (target.exists() && !target.isFile())
        refuse(QStringLiteral("\"%1\" não é um arquivo").arg(path));
    if (!target.absoluteDir().exists())
        refuse(QStringLiteral("A pasta \"%1\" não existe").arg(target.absolutePath()));

    // Built beside the target and renamed at the end: a failure never leaves half a database.
    platform::ScratchFile partial = reserveBeside(target);

    DemoPlantSummary summary;
    {
        SqliteHandle db = openSqlite(partial.path(), false);
        try {
            // No journal while building: the file is private until the rename.
            execSql(db.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
            fillPlant(db.get(), options, summary);
            execSql(db.get(), "PRAGMA journal_mode = DELETE");
        } catch (const SuiteDbError &error) {
            writeFailed(db.get(), path, error);
        }
    }
    // Built without syncs: the volume tells of missing space at the latest here.
    if (const std::string synced = syncFile(partial.path()); !synced.empty())
        refuse(QStringLiteral("Não foi possível gravar \"%1\": %2.")
                   .arg(QDir::toNativeSeparators(path), QString::fromStdString(synced)));
    if (target.exists() && !options.force)
        refuse(QStringLiteral("O arquivo \"%1\" foi criado por outro processo durante a geração").arg(path));
    const std::string reason =
        platform::replaceFile(fileSystemPath(partial.path()), fileSystemPath(target.absoluteFilePath()));
    if (!reason.empty())
        refuse(
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, QString::fromStdString(reason)));
    partial.keep();
    return summary;
}

} // namespace r13::suitedb
