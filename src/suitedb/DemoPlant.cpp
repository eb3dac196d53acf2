#include "suitedb/DemoPlant.h"

#include "suitedb/DemoContext.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/Schema.h"
#include "suitedb/SuiteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace r13::suitedb {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw SuiteDbError(message.toStdString());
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
    QTemporaryFile partial(
        target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.partial")));
    if (!partial.open())
        refuse(QStringLiteral("Não foi possível criar um arquivo temporário em \"%1\": %2")
                   .arg(target.absolutePath(), partial.errorString()));
    partial.close();

    DemoPlantSummary summary;
    {
        SqliteHandle db = openSqlite(partial.fileName(), false);
        // No journal while building: the file is private until the rename.
        execSql(db.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
        fillPlant(db.get(), options, summary);
        execSql(db.get(), "PRAGMA journal_mode = DELETE");
    }
    if (target.exists() && !options.force)
        refuse(QStringLiteral("O arquivo \"%1\" foi criado por outro processo durante a geração").arg(path));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        refuse(QStringLiteral("Não foi possível gravar \"%1\": %2")
                   .arg(path, QString::fromLocal8Bit(error.message().c_str())));
    partial.setAutoRemove(false);
    return summary;
}

} // namespace r13::suitedb
