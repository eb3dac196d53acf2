#include "session/WorkerSession.h"

#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "session/U_Global_Library.h"

namespace r13::session {

namespace {

TGlobal_Library &module()
{
    if (!Global_Library)
        throw db::DbError(QStringLiteral("A sessão do banco de dados não existe (biblioteca finalizada)."));
    return *Global_Library;
}

// A column of the current row as copied: null stays null.
QVariant cell(const db::Field &field, QMetaType::Type type)
{
    if (field.isNull())
        return {};
    if (type == QMetaType::QDateTime)
        return field.asDateTime();
    if (type == QMetaType::QString)
        return field.asString();
    return field.asDouble();
}

} // namespace

WorkerSession::WorkerSession()
{
    m_connection.setOwnThread(true);
    m_connection.setAfterConnect([](db::Connection &sender) { module().DBXConnectionAfterConnect(sender); });
}

db::Connection &WorkerSession::follow()
{
    db::Connection &main = module().DBXConnection;
    if (!main.isOpen())
        throw db::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (m_connection.params() != main.params())
        m_connection.setParams(main.params());
    m_connection.setMapRules(main.mapRules());
    if (!m_connection.isOpen()) {
        m_company.reset();
        m_lists.reset();
        m_connection.open();
    }
    followCompany(main);
    followLists(main);
    return m_connection;
}

void WorkerSession::followCompany(db::Connection &main)
{
    db::Query read(main, {QStringLiteral("SELECT KEPLO.PKG_KEPLO.GET_EMPRESA EMPRESA FROM DUAL")});
    read.open();
    const db::Field &current = read.fieldByName(QStringLiteral("EMPRESA"));
    const double company = current.isNull() ? 0 : current.asDouble();
    if (m_company == company)
        return;
    // The main session checked it when it selected it; each request checks it again.
    db::Query select(m_connection, {QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;")});
    select.bindDouble(QStringLiteral("empresa"), company);
    select.execute();
    m_company = company;
}

void WorkerSession::followLists(db::Connection &main)
{
    static const QMetaType::Type types[] = {QMetaType::Double, QMetaType::Double, QMetaType::QDateTime,
                                            QMetaType::QString};
    db::Query read(main, {QStringLiteral("SELECT CHAVE, NUMERO, DATA, CARACTER FROM KEPLO.CLAUSULA_IN")});
    read.open();
    std::vector<QVariantList> rows;
    for (read.first(); !read.eof(); read.next()) {
        QVariantList row;
        for (int column = 0; column < 4; ++column)
            row << cell(read.field(column), types[column]);
        rows.push_back(row);
    }
    if (m_lists == rows)
        return;
    m_lists.reset();
    db::Query write(m_connection, {QStringLiteral("DELETE FROM KEPLO.CLAUSULA_IN")});
    write.execute();
    write.setSql({QStringLiteral("INSERT INTO KEPLO.CLAUSULA_IN (CHAVE, NUMERO, DATA, CARACTER)"),
                  QStringLiteral("VALUES (:CHAVE, :NUMERO, :DATA, :CARACTER)")});
    for (const QVariantList &row : rows) {
        write.clearBindings();
        write.bindDouble(QStringLiteral("CHAVE"), row.at(0).toDouble());
        if (row.at(1).isValid())
            write.bindDouble(QStringLiteral("NUMERO"), row.at(1).toDouble());
        else
            write.bindNull(QStringLiteral("NUMERO"), db::BindKind::Double);
        if (row.at(2).isValid())
            write.bindDateTime(QStringLiteral("DATA"), row.at(2).toDateTime());
        else
            write.bindNull(QStringLiteral("DATA"), db::BindKind::DateTime);
        write.bindText(QStringLiteral("CARACTER"), row.at(3).toString());
        write.execute();
    }
    m_lists = std::move(rows);
}

} // namespace r13::session
