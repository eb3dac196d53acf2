#pragma once

// A small demo plant in a temporary folder, reached the way the report reaches its database:
// through a data-access connection, logged in, with the role enabled and company 1 selected.

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/DbTestHelpers.h"
#include "db/Query.h"
#include "db/TypeMapping.h"
#include "support/DemoPlantFile.h"

#include <memory>

struct DemoPlantFixture : r13::test::DemoPlantFile {
    std::unique_ptr<r13::db::Connection> connection;

    // Throws SuiteDbError or DbError when the plant cannot be built or reached.
    void create(int days = 3, int carcassesPerDay = 90)
    {
        DemoPlantFile::create(days, carcassesPerDay);
        connection = std::make_unique<r13::db::Connection>();
        connection->setParam(r13::db::ConnectionParams::Database, database());
        connection->setParam(r13::db::ConnectionParams::UserName, QStringLiteral("DEMO"));
        connection->setParam(r13::db::ConnectionParams::Password, QStringLiteral("demo"));
        connection->setMapRules(r13::db::mainConnectionRules());
        connection->open();
        r13::db::Query role(*connection, {QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"demo-role\"")});
        role.execute();
        r13::db::Query company(*connection, {QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(1); END;")});
        company.execute();
    }

    // Rows of a statement as lists of values.
    QList<QVariantList> rows(const QStringList &sql) const
    {
        r13::db::Query query(*connection, sql);
        query.open();
        QList<QVariantList> out;
        for (int r = 0; r < query.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < query.fieldCount(); ++c)
                row << query.cell(r, c);
            out << row;
        }
        return out;
    }
};
