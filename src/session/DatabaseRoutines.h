#pragma once

#include "db/TaggedValue.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

// Single database requests shared by the library's windows. Each runs one statement on
// Global_Library->DBXConnection through a temporary query that is released on every path.
namespace r13::session {

// The current company's logo (a BMP in KEPLO_FIS.EMPRESA.LOGOTIPO), or nothing: no row, a
// null column, no session, a closed connection, a database error or an unreadable picture
// all give nothing, and nothing is shown. Never throws.
std::optional<QImage> CarregaLogotipoEmpresa() noexcept;

// "SELECT Campo FROM Tabela WHERE CampoChave = :1" [+ "AND (Condicao)"], with Chave bound by
// its tag. Table, column, key column and condition are pasted into the SQL text, so they must
// be the code's own constants; anything a person typed goes in Chave. Gives the first column
// of the first row as a Unicode string (empty when the column is null), or the null variant
// when no row matches (always for a null key, which equals nothing). Throws DbError.
db::TaggedValue BuscaValorCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                                const QString &Condicao, const db::TaggedValue &Chave);

// The database server's local date and time, to the second. Throws DbError.
QDateTime DataHoraServidor();

// Deletes the list `Chave` of KEPLO.CLAUSULA_IN. Throws DbError.
void LimpaClausulaIn(qint32 Chave);

// Adds Valor to the list `Chave` of KEPLO.CLAUSULA_IN, in NUMERO, DATA or CARACTER by its tag.
// Any other tag (null, empty, Boolean, 64-bit integers, OLE strings...) throws DbError
// "Tipo de dado inválido!" and writes nothing.
void InsereClausulaIn(qint32 Chave, const db::TaggedValue &Valor);

} // namespace r13::session
