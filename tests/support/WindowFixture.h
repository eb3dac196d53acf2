#pragma once

// The report window's world on a small demo plant in a temporary folder: the session module
// connected as the demo user (role password from the environment, company 1), and the shared
// report search dialog. One per test case; everything goes when it does.

#include "db/ConnectionParams.h"
#include "db/Query.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/RolePasswordSetting.h"
#include "session/U_Global_Library.h"
#include "support/DemoPlantFile.h"
#include "ui/SettingsWriter.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

// The user's settings (the large-request limits, saved filters) kept away from the person's own
// and from every other test: one test's limits must not reach the next. Linux: a configuration
// folder of this fixture's own, as tests run side by side. Windows has no such variable; there
// Qt's test folder, emptied before and after, serves the window tests, which run one at a time.
class TestConfiguration {
public:
    TestConfiguration()
    {
#ifdef Q_OS_WIN
        QStandardPaths::setTestModeEnabled(true);
        clear();
#else
        qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
#endif
    }
    ~TestConfiguration()
    {
        // A last folder still on its way lands here, not in the next test's configuration.
        r13::ui::waitForSettingWrites();
#ifdef Q_OS_WIN
        clear();
#else
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
#endif
    }
    TestConfiguration(const TestConfiguration &) = delete;
    TestConfiguration &operator=(const TestConfiguration &) = delete;

private:
#ifdef Q_OS_WIN
    static void clear()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/R13"))
            .removeRecursively();
    }
#else
    QByteArray m_previous = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir m_folder;
#endif
};

struct WindowFixture : r13::test::DemoPlantFile {
    TestConfiguration configuration;
    QByteArray previousRolePassword = qgetenv(r13::session::RolePasswordSetting::environmentVariable);
    std::unique_ptr<r13::session::TGlobal_Library> session;
    std::unique_ptr<r13::search::TF_PesquisaGlobal7Report> search;
    // Reach the plant's file as an Oracle server name, which the tests' stand-in for Oracle runs
    // (support/OracleStandIn.h; the test registers it first).
    bool asOracleServer = false;

    // Throws SuiteDbError or DbError when the plant cannot be built or reached.
    void create(int days = 3, int carcassesPerDay = 60, quint64 seed = 13)
    {
        DemoPlantFile::create(days, carcassesPerDay, seed);
        connect();
    }

    // The plant in `file`, made there unless it exists (DemoPlantFile::createAt).
    void createAt(const QString &file, int days, int carcassesPerDay, quint64 seed = 13)
    {
        DemoPlantFile::createAt(file, days, carcassesPerDay, seed);
        connect();
    }

    ~WindowFixture()
    {
        search.reset();
        session.reset();
        qputenv(r13::session::RolePasswordSetting::environmentVariable, previousRolePassword);
    }

    // First column of every row of a statement on the session's connection.
    QVariantList column(const QStringList &sql) const
    {
        r13::db::Query query(session->DBXConnection, sql);
        query.open();
        QVariantList out;
        for (int r = 0; r < query.rowCount(); ++r)
            out << query.cell(r, 0);
        return out;
    }

private:
    void connect()
    {
        qputenv(r13::session::RolePasswordSetting::environmentVariable, options.rolePassword.toUtf8());
        session = std::make_unique<r13::session::TGlobal_Library>();
        r13::db::Connection &connection = session->DBXConnection;
        connection.setParam(r13::db::ConnectionParams::Database, asOracleServer ? path : database());
        connection.setParam(r13::db::ConnectionParams::UserName, options.user);
        connection.setParam(r13::db::ConnectionParams::Password, options.password);
        connection.setParam(r13::session::TGlobal_Library::DefaultCompany, QStringLiteral("1"));
        connection.open();
        search = std::make_unique<r13::search::TF_PesquisaGlobal7Report>(connection);
        r13::search::F_PesquisaGlobal7Report = search.get();
    }
};
