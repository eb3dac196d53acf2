#include "db/OracleConnectOptions.h"

#include "db/OdbcDrivers.h"

#include <QtGlobal>

namespace r13::db {

QString odbcValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && !value.contains(QLatin1Char('=')) &&
                       value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

OracleConnectOptions oracleConnectOptions(const QString &serverName, const QString &userName,
                                          const QString &password, const QStringList &availableDrivers,
                                          const QString &odbcDriver)
{
    OracleConnectOptions options;
    if (availableDrivers.contains(QLatin1String(oracleStandInDriver))) {
        options.driver = QLatin1String(oracleStandInDriver);
        options.databaseName = serverName;
        options.userName = userName;
        options.password = password;
        return options;
    }
    if (availableDrivers.contains(QStringLiteral("QOCI"))) {
        options.driver = QStringLiteral("QOCI");
        options.databaseName = serverName;
        options.userName = userName;
        options.password = password;
        // The report fetches every row; a larger prefetch saves round trips.
        options.connectOptions = QStringLiteral("OCI_ATTR_PREFETCH_ROWS=1000");
        return options;
    }
    options.driver = QStringLiteral("QODBC");
    // The driver name always goes in braces, as ODBC writes it; the other values only when they
    // must. QODBC appends ";UID=" and ";PWD=" unquoted, so that a password such as
    // "x;UID=other" would log in as another user: user and password travel in our string.
    QString driverName = odbcDriver;
    driverName.replace(QLatin1Char('}'), QStringLiteral("}}"));
    options.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2").arg(driverName, odbcValue(serverName));
    if (!userName.isEmpty())
        options.databaseName += QStringLiteral(";UID=") + odbcValue(userName);
    if (!password.isEmpty())
        options.databaseName += QStringLiteral(";PWD=") + odbcValue(password);
    return options;
}

QString chooseOdbcDriver(const QString &fromEnvironment, const QStringList &oracleDrivers)
{
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The installed name rarely is the default one ("Oracle in OraClient19Home1", ...).
    if (oracleDrivers.size() == 1)
        return oracleDrivers.first();
    return QString::fromLatin1(defaultOdbcDriver);
}

QString odbcDriverSetting()
{
    const QString fromEnv = qEnvironmentVariable("R13_ODBC_DRIVER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return chooseOdbcDriver({}, oracleOdbcDrivers(installedOdbcDrivers()));
}

QString missingDriverMessage(const QString &server, const OracleConnectOptions &options,
                             const QString &odbcDriver, const QStringList &oracleDrivers)
{
    const QString check = QStringLiteral(
        "Confira o nome do servidor no texto de conexão (para o banco de dados embutido, escreva "
        "\"sqlite:\" seguido do caminho do arquivo).");
    if (options.driver != QLatin1String("QODBC"))
        return QStringLiteral("Não foi possível conectar ao banco de dados '%1': o driver do Oracle (%2) não "
                              "está instalado nesta máquina ou não pôde ser carregado. %3 Se estiver certo, "
                              "peça ao suporte a instalação do cliente Oracle.")
            .arg(server, options.driver, check);
    const QString installed =
        oracleDrivers.isEmpty()
            ? QStringLiteral(
                  "Nenhum driver ODBC com \"Oracle\" no nome está instalado nesta máquina; peça ao "
                  "suporte a instalação do cliente Oracle com o driver ODBC.")
            : QStringLiteral("Drivers ODBC do Oracle instalados: %1.")
                  .arg(QLatin1Char('"') + oracleDrivers.join(QStringLiteral("\", \"")) + QLatin1Char('"'));
    return QStringLiteral("Não foi possível conectar ao banco de dados '%1': o driver ODBC \"%2\" não está "
                          "instalado nesta máquina ou não pôde ser carregado. %3 Para usar outro driver, "
                          "defina a variável de ambiente R13_ODBC_DRIVER com o nome dele (por exemplo "
                          "R13_ODBC_DRIVER=Oracle in OraClient19Home1) e abra o programa de novo. %4")
        .arg(server, odbcDriver, installed, check);
}

} // namespace r13::db
