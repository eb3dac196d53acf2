#include "DbTestHelpers.h"
#include "db/ClientDataSet.h"
#include "db/DataSetModel.h"
#include "db/Query.h"
#include "support/Exceptions.h"

#include <QTest>

using namespace r13::db;

namespace {

const char *const tables = R"(
CREATE TABLE T_FAMILIA (ID_FAMILIA NUMBER(8), DESCRICAO VARCHAR2(40), ATIVO NUMBER(1));
INSERT INTO T_FAMILIA VALUES (3, 'DIANTEIRO', 1);
INSERT INTO T_FAMILIA VALUES (1, 'TRASEIRO', 1);
INSERT INTO T_FAMILIA VALUES (2, 'PONTA DE AGULHA', 0);
)";

} // namespace

class tst_ClientDataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void holdsRowsInStatementOrder();
    void reopenRerunsWithCurrentParameters();
    void marksAreLocalEdits();
    void failedOpenLeavesItClosed();
    void fieldNotFoundNamesTheField();
    void modelSeesReopen();

private:
    EmbeddedFixture m_fixture;
    std::unique_ptr<Connection> m_connection;
};

void tst_ClientDataSet::initTestCase()
{
    QVERIFY(m_fixture.create(tables));
}

void tst_ClientDataSet::init()
{
    m_connection = std::make_unique<Connection>();
    m_fixture.configure(*m_connection);
    QVERIFY_DB(m_connection->open());
}

void tst_ClientDataSet::cleanup()
{
    m_connection.reset();
}

void tst_ClientDataSet::holdsRowsInStatementOrder()
{
    ClientDataSet cds(*m_connection, {QStringLiteral("SELECT 0 sel, ID_FAMILIA, DESCRICAO FROM T_FAMILIA"),
                                      QStringLiteral("ORDER BY DESCRICAO")});
    QVERIFY_DB(cds.open());
    QCOMPARE(cds.rowCount(), 3);
    QCOMPARE(cds.fieldNames(), (QStringList{"SEL", "ID_FAMILIA", "DESCRICAO"}));
    QCOMPARE(cds.currentRow(), 0);
    QStringList order;
    for (cds.first(); !cds.eof(); cds.next())
        order << cds.fieldByName(QStringLiteral("descricao")).asString();
    QCOMPARE(order, (QStringList{"DIANTEIRO", "PONTA DE AGULHA", "TRASEIRO"}));
}

void tst_ClientDataSet::reopenRerunsWithCurrentParameters()
{
    Query query(*m_connection, {QStringLiteral("SELECT ID_FAMILIA FROM T_FAMILIA WHERE ATIVO = :ATIVO"),
                                QStringLiteral("ORDER BY ID_FAMILIA")});
    ClientDataSet cds(query);
    query.bindInt32(QStringLiteral("ativo"), 1);
    QVERIFY_DB(cds.open());
    QCOMPARE(cds.rowCount(), 2);
    query.bindInt32(QStringLiteral("ATIVO"), 0);
    QCOMPARE(cds.rowCount(), 2); // a parameter alone changes nothing until the reopen
    cds.close();
    QVERIFY(!cds.isOpen());
    QVERIFY_DB(cds.open());
    QCOMPARE(cds.rowCount(), 1);
    QCOMPARE(cds.field(0).asInt(), 2);
    QVERIFY(!query.isOpen()); // the provider hands its rows over without keeping them
}

void tst_ClientDataSet::marksAreLocalEdits()
{
    ClientDataSet cds(*m_connection,
                      {QStringLiteral("SELECT 0 sel, ID_FAMILIA FROM T_FAMILIA ORDER BY ID_FAMILIA")});
    QVERIFY_DB(cds.open());
    Field &sel = cds.fieldByName(QStringLiteral("SEL"));
    for (cds.first(); !cds.eof(); cds.next())
        sel.setValue(cds.field(1).asInt() == 2 ? 1 : 0);
    QList<int> marked;
    for (cds.first(); !cds.eof(); cds.next()) {
        if (sel.asInt() == 1)
            marked << cds.field(1).asInt();
    }
    QCOMPARE(marked, QList<int>{2});
    QVERIFY_DB(cds.open()); // a reopen brings the database's rows back, marks gone
    QCOMPARE(cds.field(0).asInt(), 0);
    cds.setCurrentRow(1);
    QCOMPARE(sel.asInt(), 0);
}

void tst_ClientDataSet::failedOpenLeavesItClosed()
{
    Query query(*m_connection, {QStringLiteral("SELECT ID_FAMILIA FROM T_FAMILIA")});
    ClientDataSet cds(query);
    QVERIFY_DB(cds.open());
    query.sql() = QStringList{QStringLiteral("SELECT COLUNA_ERRADA FROM T_FAMILIA")};
    QString error;
    QVERIFY_DB_ERROR(cds.open(), error);
    QVERIFY2(error.contains(QStringLiteral("COLUNA_ERRADA"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(!cds.isOpen());
    QCOMPARE(cds.rowCount(), 0);
    ClientDataSet noProvider;
    QVERIFY_DB_ERROR(noProvider.open(), error);
}

void tst_ClientDataSet::fieldNotFoundNamesTheField()
{
    ClientDataSet cds(*m_connection, {QStringLiteral("SELECT ID_FAMILIA FROM T_FAMILIA")});
    QVERIFY_DB(cds.open());
    QCOMPARE(cds.findField(QStringLiteral("ATIVO")), nullptr);
    const auto error =
        r13::test::thrownMessage<FieldNotFoundError>([&] { cds.fieldByName(QStringLiteral("ATIVO")); });
    QVERIFY2(error, "no error");
    QCOMPARE(*error, QStringLiteral("Campo 'ATIVO' não encontrado."));
}

void tst_ClientDataSet::modelSeesReopen()
{
    Query query(*m_connection, {QStringLiteral("SELECT 0 sel, DESCRICAO FROM T_FAMILIA WHERE ATIVO = :A")});
    ClientDataSet cds(query);
    DataSetModel model(&cds);
    model.setCheckColumn(0);
    query.bindInt32(QStringLiteral("A"), 1);
    QVERIFY_DB(cds.open());
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.setData(model.index(1, 0), int(Qt::Checked), Qt::CheckStateRole));
    cds.setCurrentRow(1);
    QCOMPARE(cds.fieldByName(QStringLiteral("SEL")).asInt(), 1);
    query.bindInt32(QStringLiteral("A"), 0);
    QVERIFY_DB(cds.open());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("PONTA DE AGULHA"));
}

QTEST_GUILESS_MAIN(tst_ClientDataSet)
#include "tst_clientdataset.moc"
