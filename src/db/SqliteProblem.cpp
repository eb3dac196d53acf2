#include "db/SqliteProblem.h"

#include "platform/DiskFull.h"

#include <sqlite3.h>

namespace r13::db {

QString sqliteProblem(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outro programa que o está usando. "
                              "Aguarde alguns instantes e tente de novo; se continuar, feche os outros "
                              "programas que usam o banco de dados.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo do banco de dados está danificado (corrompido ou incompleto). "
                              "Restaure uma cópia de segurança do banco de dados ou chame o suporte.");
    case SQLITE_IOERR:
        return QStringLiteral("Erro ao ler ou gravar o arquivo do banco de dados: o arquivo pode estar "
                              "truncado ou o disco com defeito. Verifique o disco e restaure uma cópia "
                              "de segurança do banco de dados.");
    case SQLITE_FULL:
        return QStringLiteral("Não foi possível gravar no banco de dados: %1.")
            .arg(QString::fromUtf8(platform::DiskFullReason));
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados só pode ser lido (arquivo protegido contra gravação ou "
                              "sem permissão). Peça acesso de gravação ao responsável pelo banco de dados.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados. Verifique se ele "
                              "existe e se você tem permissão para usá-lo.");
    default:
        return {};
    }
}

} // namespace r13::db
