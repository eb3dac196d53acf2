// The database password and the role password never leave the library: not in what it prints,
// logs, shows or raises, whatever fails along a session.
#include "OutputCapture.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "host/Library.h"
#include "r13.h"
#include "session/DailyLog.h"
#include "session/RolePasswordSetting.h"
#include "session/SessionFixture.h"
#include "session/SystemEncoding.h"
#include "session/U_Global_Library.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"

#include <QDirIterator>
#include <QtTest>

using namespace r13;

namespace {

const QString kUser = QStringLiteral("SEGREDO");
const QString kPassword = QStringLiteral("Senha#Secreta-7731");
const QString kRolePassword = QStringLiteral("Papel\"Secreto;42");
const QString kWrongRolePassword = QStringLiteral("Papel\"Errado;8812");

// Pieces of a password that must not show up, even when the whole password does not (a
// half-masked quoted identifier leaks its second half).
QStringList fragmentsOf(const QString &password)
{
    QStringList pieces{password};
    const QStringList parts =
        QString(password).replace(QLatin1Char('"'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (const QString &part : parts)
        if (part.size() >= 4)
            pieces << part;
    return pieces;
}

// The first fragment of any secret found in `text`, or an empty text.
QString leakIn(const QString &text, const QStringList &secrets)
{
    for (const QString &secret : secrets)
        for (const QString &fragment : fragmentsOf(secret))
            if (text.contains(fragment))
                return fragment;
    return {};
}

QString lastError()
{
    return session::fromSystemEncoding(QByteArray(R13LastError()));
}

QByteArray connectionText(const QString &server, const QString &password)
{
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
        .arg(server, kUser, password)
        .toLocal8Bit();
}

} // namespace

class tst_Secrets : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    QString server() const { return QStringLiteral("sqlite:") + m_path; }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("R13_FALHAS", "resultado"); // results are read here; no box, no exception
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("suite.db"));
        suitedb::createSuiteDatabase(m_path);
        suitedb::addUser(m_path, kUser, kPassword);
        suitedb::grantCompany(m_path, kUser, 1);
        suitedb::setRolePassword(m_path, kRolePassword);
        // The company the connection text names must exist.
        suitedb::execSql(
            suitedb::openSqlite(m_path, false).get(),
            "INSERT INTO KEPLO_FIS_EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')");
    }

    // One session with every kind of failure; each channel is then searched for the secrets.
    void wholeSessionKeepsSecrets()
    {
        QList<QPair<QString, QString>> seen; // channel, text
        const auto keep = [&](const QString &channel, const QString &text) {
            seen << qMakePair(channel, text);
        };
        const QString logFolder = m_dir.filePath(QStringLiteral("LogPDV"));
        const session::DailyLog log(logFolder, [] { return QDateTime::currentDateTime(); });
        const auto keepError = [&](const QString &step) {
            keep(QStringLiteral("R13LastError após ") + step, lastError());
            log.save(step + QStringLiteral(": ") + lastError(), {});
        };

        {
            test::StderrCapture stderrCapture;
            QVERIFY(stderrCapture.isCapturing());
            const test::QtMessageCapture qtMessages;
            test::MessageCatcher boxes;
            host::startLibrary();
            QVERIFY2(host::Library::instance(), qPrintable(host::loadError()));
            log.save(QStringLiteral("INICIO da sessão"), {});
            {
                const test::RolePasswordScope role(kRolePassword);

                QCOMPARE(DBSyncXE(nullptr, nullptr,
                                  connectionText(server(), kPassword + QStringLiteral("x")).constData()),
                         1);
                QVERIFY(!lastError().isEmpty());
                keepError(QStringLiteral("senha errada"));

                QCOMPARE(DBSyncXE(nullptr, nullptr, connectionText(server(), kPassword).constData()), 0);
                db::Connection &connection = session::Global_Library->DBXConnection;
                log.save(connection.params().redactedLines().join(QLatin1Char(';')),
                         QStringLiteral("Conexao"));
                keep(QStringLiteral("parâmetros mascarados"),
                     connection.params().redactedLines().join(QLatin1Char('\n')));

                const auto error = test::thrownMessage<db::DbError>([&] {
                    db::Query query(connection, {QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE FROM DUAL")});
                    query.open();
                });
                QVERIFY2(error, "the statement must fail");
                keep(QStringLiteral("DbError de um comando"), *error);
                log.save(*error, {});

                // The worker connection gets a copy of the parameters; its masked form is what a
                // maintainer would print.
                session::Global_Library->SQLconectionThreadsBeforeConnect(
                    session::Global_Library->SQLconectionThreads);
                keep(QStringLiteral("parâmetros da conexão de trabalho"),
                     session::Global_Library->SQLconectionThreads.params().redactedLines().join(
                         QLatin1Char('\n')));

                // A window the user would see: the clocks too far apart.
                host::Library::instance()->setServerClock(
                    [] { return QDateTime::currentDateTime().addSecs(5 * 3600); });
                QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 1), 0);
                host::Library::instance()->setServerClock({});
                QCOMPARE(boxes.count(), 1);

                QCOMPARE(R13RenderPdf("familia=987654",
                                      m_dir.filePath(QStringLiteral("r.pdf")).toLocal8Bit().constData()),
                         1);
                keepError(QStringLiteral("PDF com família desconhecida"));

                QCOMPARE(DBSyncXE(nullptr, nullptr,
                                  connectionText(QStringLiteral("oracle-inexistente:1521/PROD"), kPassword)
                                      .constData()),
                         1);
                keepError(QStringLiteral("servidor Oracle inexistente"));
            }
            {
                const test::RolePasswordScope wrongRole(kWrongRolePassword);
                QCOMPARE(DBSyncXE(nullptr, nullptr, connectionText(server(), kPassword).constData()), 1);
                QVERIFY(!lastError().isEmpty());
                keepError(QStringLiteral("senha do papel errada"));
            }
            log.save(QStringLiteral("FIM da sessão"), {});
            QCOMPARE(LibExit(), 0);
            host::unloadLibrary();

            for (const QString &text : boxes.texts())
                keep(QStringLiteral("caixa de mensagem"), text);
            for (const QString &text : test::QtMessageCapture::texts())
                keep(QStringLiteral("mensagem do Qt"), text);
            keep(QStringLiteral("stderr"), QString::fromLocal8Bit(stderrCapture.stop()));
        }

        // A DbError made from the role statement itself, as a failing SET ROLE would carry it.
        const db::DbError roleError(QStringLiteral("ORA-01979: senha inválida"), {},
                                    session::roleStatement(kRolePassword));
        keep(QStringLiteral("DbError do SET ROLE (what)"), QString::fromUtf8(roleError.what()));
        keep(QStringLiteral("DbError do SET ROLE (statement)"), roleError.statement());

        QDirIterator files(logFolder, QDir::Files);
        int logFiles = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            keep(QStringLiteral("log ") + file.fileName(), session::fromSystemEncoding(file.readAll()));
            ++logFiles;
        }
        QVERIFY(logFiles >= 2);

        const QStringList secrets{kPassword, kRolePassword, kWrongRolePassword};
        for (const auto &[channel, text] : std::as_const(seen)) {
            const QString leak = leakIn(text, secrets);
            QVERIFY2(leak.isEmpty(),
                     qPrintable(QStringLiteral("%1 mostra \"%2\": %3").arg(channel, leak, text)));
        }
    }

    void roleStatementMasked_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("doubled quote inside") << kRolePassword;
        QTest::newRow("quote at the start") << QStringLiteral("\"Inicio-com-aspas");
        QTest::newRow("quote at the end") << QStringLiteral("Final-com-aspas\"");
        QTest::newRow("blanks") << QStringLiteral("duas palavras secretas");
        QTest::newRow("only quotes and words") << QStringLiteral("\"\"\"Aspas\"\"\"Triplas");
    }

    // However the password is quoted, the statement's text in an error hides all of it.
    void roleStatementMasked()
    {
        QFETCH(QString, password);
        const QString statement = session::roleStatement(password);
        const db::DbError error(QStringLiteral("falhou: ") + statement, statement, statement);
        for (const QString &text : {QString::fromUtf8(error.what()), error.message(), error.driverText(),
                                    error.statement(), db::DbError::redact(statement)}) {
            const QString leak = leakIn(text, {password});
            QVERIFY2(leak.isEmpty(), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("IDENTIFIED BY ****")), qPrintable(text));
        }
    }
};

QTEST_MAIN(tst_Secrets)
#include "tst_secrets.moc"
