#pragma once

// A small suite database for the lookup dialogs: families (codes, accented descriptions, a
// quote, an inactive row), a product table with a ROWID-like key and dates, in a temporary folder.

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/Query.h"
#include "db/TypeMapping.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace r13::search::test {

inline const char *const kFixtureRows = R"(
INSERT INTO KEPLO_PCP_FAMILIA VALUES (1, 11, 'TRASEIRO', 1, 1);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (2, 12, 'PONTA DE AGULHA', 1, 2);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (3, 13, 'DIANTEIRO', 1, 3);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (4, 14, 'CARNE DE EXPORTAÇÃO', 1, 1);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (5, 15, 'CORTE D''ÁGUA', 1, 1);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (6, 16, 'MÚSCULO ANTIGO', 0, 1);
INSERT INTO KEPLO_PCP_FAMILIA VALUES (7, 9, 'MIÚDOS', 1, NULL);
CREATE TABLE T_PRODUTO (ID NUMBER(10), CODIGO VARCHAR2(10), DESCRICAO VARCHAR2(40), DATA DATE);
INSERT INTO T_PRODUTO VALUES (101, 'P-3', 'PICANHA', 45000);
INSERT INTO T_PRODUTO VALUES (102, 'P-1', 'ALCATRA', 45001);
INSERT INTO T_PRODUTO VALUES (103, 'P-2', 'MAMINHA', 45002);
INSERT INTO T_PRODUTO VALUES (104, 'P-10', 'CUPIM', 45003);
)";

// The family lookup of the report window.
inline const QString kFamiliaSql =
    QStringLiteral("select *\n"
                   "  from (select codigo_familia \"Código\", descricao \"Descrição\", ativo\n"
                   "          from keplo_pcp.familia\n"
                   "         where referencia_rastreabilidade in (1, 2, 3)\n"
                   "        union\n"
                   "        select 0 \"Código\", '<Todas>' \"Descrição\", 0 ativo from dual)\n"
                   " order by 1");

class LookupFixture {
public:
    bool create()
    {
        if (!m_dir.isValid())
            return false;
        const QString path = m_dir.filePath(QStringLiteral("suite.db"));
        suitedb::createSuiteDatabase(path);
        suitedb::addUser(path, QStringLiteral("OPERADOR"), QStringLiteral("Senha#42"));
        suitedb::setRolePassword(path, QStringLiteral("papel"));
        auto handle = suitedb::openSqlite(path, false);
        suitedb::execSql(handle.get(), kFixtureRows);
        m_connection = std::make_unique<db::Connection>();
        m_connection->setParam(db::ConnectionParams::Database, QStringLiteral("sqlite:") + path);
        m_connection->setParam(db::ConnectionParams::UserName, QStringLiteral("OPERADOR"));
        m_connection->setParam(db::ConnectionParams::Password, QStringLiteral("Senha#42"));
        m_connection->setMapRules(db::mainConnectionRules());
        reconnect();
        return true;
    }

    // Opens the connection (again) as the session does: the suite's tables answer only once the
    // role is enabled.
    void reconnect()
    {
        m_connection->open();
        db::Query role(*m_connection, {QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"papel\"")});
        role.execute();
    }

    db::Connection &connection() { return *m_connection; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

// Runs `actions` on the next modal dialog of type T once it shows, then cancels it if the
// actions left it open, so that a failed check inside never leaves a test waiting.
template <class T> r13::test::ModalWatch whileShown(std::function<void(T *)> actions)
{
    return r13::test::whenModalShown<T>([actions = std::move(actions)](T *dialog) {
        actions(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *window) { window->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

// The texts of one grid column, in the order the grid shows them.
inline QStringList shownColumn(const QTableView *grid, int column)
{
    QStringList texts;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// The grid column titled `title`, or -1.
inline int columnTitled(const QTableView *grid, const QString &title)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

} // namespace r13::search::test
