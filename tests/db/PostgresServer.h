#pragma once

// A throw-away PostgreSQL server for tests that need a real ODBC login: initdb and pg_ctl of
// the system's PostgreSQL, a cluster in a temporary folder, reachable only through a unix socket
// in that folder, password-checked (SCRAM) for every role. The server stops when this object
// goes. ODBC reaches it through the PostgreSQL ODBC driver, registered in a private
// odbcinst.ini under driverName, and libpq's PGHOST/PGPORT/PGDATABASE, so connection strings
// need no server attribute of their own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace r13::test {

class PostgresServer {
public:
    static inline const QString driverName = QStringLiteral("R13 Teste PostgreSQL");
    static inline const QString adminUser = QStringLiteral("r13admin");
    static inline const QString adminPassword = QStringLiteral("Admin#Teste1");

    PostgresServer() = default;
    ~PostgresServer() { stop(); }
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // Why the server cannot run here (a reason to skip), or nothing when it can.
    static std::optional<QString> missingPieces()
    {
#ifndef Q_OS_UNIX
        return QStringLiteral("a PostgreSQL server for the test runs only on Unix systems");
#else
        if (binary(QStringLiteral("initdb")).isEmpty() || binary(QStringLiteral("pg_ctl")).isEmpty())
            return QStringLiteral("initdb/pg_ctl of PostgreSQL not found (Debian package postgresql; "
                                  "scripts/install-deps.sh installs it)");
        if (odbcDriverLibrary().isEmpty())
            return QStringLiteral("the PostgreSQL ODBC driver psqlodbcw.so is not installed (Debian package "
                                  "odbc-postgresql; scripts/install-deps.sh installs it)");
        return std::nullopt;
#endif
    }

    // Starts the server and points ODBC and libpq of this process at it; the error text when
    // something failed.
    QString start()
    {
#ifndef Q_OS_UNIX
        return *missingPieces();
#else
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString dir = m_dir.path();
        const QString password = dir + QStringLiteral("/pw");
        {
            QFile file(password);
            if (!file.open(QIODevice::WriteOnly) || file.write(adminPassword.toUtf8() + '\n') < 0)
                return QStringLiteral("cannot write ") + password;
        }
        // PostgreSQL refuses to run as root: the server then runs as "nobody".
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody)
                return QStringLiteral("running as root, and there is no user nobody to run PostgreSQL");
            m_runAs = QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                  QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                  QStringLiteral("--clear-groups")};
            for (const QString &path : {dir, password})
                if (chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                    return QStringLiteral("cannot hand ") + path + QStringLiteral(" to nobody");
        }
        const QString data = dir + QStringLiteral("/data");
        if (const QString error =
                run(QStringLiteral("initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-U"), adminUser,
                     QStringLiteral("--pwfile=") + password, QStringLiteral("--auth=scram-sha-256"),
                     QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                     QStringLiteral("--no-sync")});
            !error.isEmpty())
            return error;
        const QString options =
            QStringLiteral("-k '%1' -c listen_addresses='' -p %2 -c fsync=off").arg(dir).arg(port);
        if (const QString error =
                run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), dir + QStringLiteral("/server.log"),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                     options, QStringLiteral("start")});
            !error.isEmpty())
            return error;
        m_data = data;

        QFile odbcinst(dir + QStringLiteral("/odbcinst.ini"));
        if (!odbcinst.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + odbcinst.fileName();
        odbcinst.write(QStringLiteral("[%1]\nDriver=%2\n").arg(driverName, odbcDriverLibrary()).toUtf8());
        odbcinst.close();
        qputenv("ODBCSYSINI", QFile::encodeName(dir));
        qputenv("ODBCINSTINI", "odbcinst.ini");
        qputenv("PGHOST", QFile::encodeName(dir));
        qputenv("PGPORT", QByteArray::number(port));
        qputenv("PGDATABASE", "postgres");
        // The password must come from the connection string alone.
        qunsetenv("PGPASSWORD");
        qunsetenv("PGUSER");
        qputenv("PGPASSFILE", QFile::encodeName(dir + QStringLiteral("/sem-pgpass")));
        return {};
#endif
    }

    void stop()
    {
        if (m_data.isEmpty())
            return;
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"),
                                       QStringLiteral("immediate"), QStringLiteral("stop")});
        m_data.clear();
    }

private:
    static constexpr int port = 54329; // the socket lives in our own folder: no clash with others

    // A PostgreSQL program from PATH or Debian's versioned folders (newest first).
    static QString binary(const QString &name)
    {
        QStringList folders;
        const QDir versions(QStringLiteral("/usr/lib/postgresql"));
        for (const QString &version :
             versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
            folders << versions.filePath(version + QStringLiteral("/bin"));
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, folders) : found;
    }

    static QString odbcDriverLibrary()
    {
        QStringList candidates{QStringLiteral("/usr/lib/psqlodbcw.so"),
                               QStringLiteral("/usr/lib64/psqlodbcw.so")};
        const QDir lib(QStringLiteral("/usr/lib"));
        for (const QString &arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            candidates << lib.filePath(arch + QStringLiteral("/odbc/psqlodbcw.so"));
        for (const QString &candidate : std::as_const(candidates))
            if (QFile::exists(candidate))
                return candidate;
        return {};
    }

    // Runs a PostgreSQL program (as nobody when we are root); the error text when it failed.
    QString run(const QString &name, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (m_runAs.isEmpty())
            process.start(binary(name), arguments);
        else
            process.start(QStringLiteral("setpriv"), m_runAs + QStringList{binary(name)} + arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return name + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()) +
                   process.errorString();
        return {};
    }

    QTemporaryDir m_dir;
    QStringList m_runAs;
    QString m_data;
};

} // namespace r13::test
