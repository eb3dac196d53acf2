#pragma once

#include <QDate>
#include <QString>

namespace r13::suitedb {

struct DemoPlantOptions {
    int days = 3;              // slaughter days; each is deboned the next day
    int carcassesPerDay = 400; // over both companies
    quint64 seed = 1;
    QDate endDate = QDate::currentDate(); // last deboning day
    QString user = QStringLiteral("DEMO");
    QString password = QStringLiteral("demo");
    QString rolePassword = QStringLiteral("demo-role");
    bool force = false; // replace an existing file
};

struct DemoPlantSummary {
    QDate firstSlaughter;
    QDate lastDeboning;
    qint64 rows = 0; // every row written, all tables
};

// Builds a realistic plant in a new suite database at `path`: companies and user rights, lines,
// families, qualifications, slaughter lots and registrations, quarters, deboning weighings,
// chambers, piece-weighed lots and product receptions. The same options give the same rows.
// Writes a temporary file beside `path` and renames it at the end, so a failure leaves no half
// database; refuses an existing `path` unless `force`. Throws SuiteDbError.
DemoPlantSummary generateDemoPlant(const QString &path, const DemoPlantOptions &options);

} // namespace r13::suitedb
