// The batch request as the plant's Oracle sees it: every statement and bound value goes through
// the tests' stand-in driver, which refuses an untyped null, a date-time compared with a DATE
// column without CAST and a second login, and gives the rows the embedded database gives.
#include "r13.h"
#include "session/RolePasswordSetting.h"
#include "session/SystemEncoding.h"
#include "support/DemoPlantFile.h"
#include "support/OracleStandIn.h"

#include <QFile>
#include <QtTest>

using namespace r13;
namespace standin = r13::test::standin;

namespace {

QString lastError()
{
    return session::fromSystemEncoding(QByteArray(R13LastError()));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_OracleBinds : public QObject {
    Q_OBJECT

    test::DemoPlantFile m_plant;

    // The same plant reached as an Oracle server name, which the stand-in runs on.
    QByteArray standInText() const
    {
        return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
            .arg(m_plant.path, m_plant.options.user, m_plant.options.password)
            .toLocal8Bit();
    }

    // Renders `options` to a PDF and a CSV file named after `tag`; gives the CSV's bytes.
    QByteArray render(const QByteArray &connection, const QString &options, const QString &tag)
    {
        if (DBSyncXE(nullptr, nullptr, connection.constData()) != 0) {
            qWarning("%s", qPrintable(lastError()));
            return {};
        }
        const QString csv = m_plant.dir.filePath(tag + QStringLiteral(".csv"));
        const QString pdf = m_plant.dir.filePath(tag + QStringLiteral(".pdf"));
        const QByteArray text = (options + QStringLiteral("\ncsv=") + csv).toLocal8Bit();
        if (R13RenderPdf(text.constData(), QFile::encodeName(pdf).constData()) != 0) {
            qWarning("%s", qPrintable(lastError()));
            return {};
        }
        return bytesOf(csv);
    }

private Q_SLOTS:
    void initTestCase()
    {
        standin::registerDriver();
        m_plant.create(2, 30);
        qputenv(session::RolePasswordSetting::environmentVariable, m_plant.options.rolePassword.toUtf8());
    }

    void cleanupTestCase()
    {
        LibExit();
        QCOMPARE(standin::openConnections(), 0);
    }

    void batch_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("both date filters")
            << "linha=2\nabate=09/03/2024:10/03/2024\ndesossa=09/03/2024 06:00:00:10/03/2024 18:00:00";
        QTest::newRow("deboning period only")
            << "linha=2\nsem-abate\ndesossa=09/03/2024 00:00:00:10/03/2024 23:59:59";
        QTest::newRow("no date filter, no legend") << "linha=2\nsem-abate\nsem-legenda";
    }

    void batch()
    {
        QFETCH(QString, options);
        const QByteArray embedded = render(m_plant.connectionText(), options, QStringLiteral("embutido"));
        QVERIFY2(!embedded.isEmpty(), qPrintable(lastError()));

        standin::clear();
        const QByteArray oracle = render(standInText(), options, QStringLiteral("oracle"));
        QVERIFY2(standin::refusals().isEmpty(), qPrintable(standin::refusals()));
        QVERIFY2(!oracle.isEmpty(), qPrintable(lastError()));
        QCOMPARE(standin::refusedLogins(), 0);
        QCOMPARE(standin::openConnections(), 1);

        int dateTimes = 0;
        const QVector<standin::Statement> statements = standin::statements();
        QVERIFY(statements.size() > 3);
        for (const standin::Statement &statement : statements) {
            for (const standin::Bind &bind : statement.binds) {
                QVERIFY2(bind.metaType != 0, qPrintable(bind.name + QStringLiteral(" in ") + statement.sql));
                if (bind.metaType == QMetaType::QDateTime && !bind.null)
                    ++dateTimes;
            }
        }
        // The request binds its dates whether or not their filters are on; each was checked.
        QVERIFY(dateTimes > 0);
        // The same rows as the embedded database gives.
        QCOMPARE(oracle, embedded);
    }
};

QTEST_MAIN(tst_OracleBinds)
#include "tst_oraclebinds.moc"
