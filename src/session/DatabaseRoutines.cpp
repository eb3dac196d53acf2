#include "session/DatabaseRoutines.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "session/U_Global_Library.h"

#include <QtEndian>

namespace r13::session {

namespace {

db::Connection &mainConnection()
{
    if (!Global_Library)
        throw db::DbError(QStringLiteral("A sessão do banco de dados não existe (biblioteca finalizada)."));
    return Global_Library->DBXConnection;
}

} // namespace

std::optional<QImage> CarregaLogotipoEmpresa() noexcept
{
    try {
        db::Query query(mainConnection(),
                        {QStringLiteral("SELECT LOGOTIPO FROM KEPLO_FIS.EMPRESA"),
                         QStringLiteral(" WHERE CODIGO_EMPRESA = KEPLO.PKG_KEPLO.GET_EMPRESA")});
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        const db::Field &logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        // Qt draws a cut-off BMP with blank rows; its file header tells the length it should have.
        const QByteArray bytes = logo.asBytes();
        if (bytes.size() < 14 || qFromLittleEndian<quint32>(bytes.constData() + 2) > quint32(bytes.size()))
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(bytes, "BMP"))
            return std::nullopt;
        return image;
    } catch (...) {
        // No logo is the one failure a report shrugs off.
        return std::nullopt;
    }
}

db::TaggedValue BuscaValorCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                                const QString &Condicao, const db::TaggedValue &Chave)
{
    db::Query query(mainConnection());
    query.sql() << QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela +
                       QStringLiteral(" WHERE ") + CampoChave + QStringLiteral(" = :1");
    if (!Condicao.isEmpty())
        query.sql() << QStringLiteral("AND (") + Condicao + QLatin1Char(')');
    query.bindTagged(QStringLiteral("1"), Chave);
    query.open();
    if (query.isEmpty())
        return db::TaggedValue::null();
    return db::TaggedValue::unicodeString(query.field(0).asString());
}

QDateTime DataHoraServidor()
{
    db::Query query(mainConnection(), {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

void LimpaClausulaIn(qint32 Chave)
{
    db::Query query(mainConnection(), {QStringLiteral("DELETE KEPLO.CLAUSULA_IN WHERE CHAVE = :Chave")});
    query.bindInt32(QStringLiteral("Chave"), Chave);
    query.execute();
}

void InsereClausulaIn(qint32 Chave, const db::TaggedValue &Valor)
{
    QString column;
    switch (Valor.category()) {
    case db::TagCategory::Number:
        column = QStringLiteral("NUMERO ) ");
        break;
    case db::TagCategory::Date:
        column = QStringLiteral("DATA )");
        break;
    case db::TagCategory::Text:
        column = QStringLiteral("CARACTER ) ");
        break;
    case db::TagCategory::Invalid:
        throw db::DbError(QStringLiteral("Tipo de dado inválido!"));
    }
    db::Query query(mainConnection(), {QStringLiteral("INSERT INTO KEPLO.CLAUSULA_IN ( CHAVE , "), column,
                                       QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    query.bindInt32(QStringLiteral("CHAVE"), Chave);
    query.bindTagged(QStringLiteral("DADOS"), Valor);
    query.execute();
}

} // namespace r13::session
