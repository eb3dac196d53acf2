#pragma once

// The tests' demo plant: a generated suite database in a temporary folder, with a fixed seed and
// its last slaughter day on lastDay(), so every run sees the same rows.

#include "suitedb/DemoPlant.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

namespace r13::test {

struct DemoPlantFile {
    QTemporaryDir dir;
    QString path;
    suitedb::DemoPlantOptions options;
    suitedb::DemoPlantSummary summary;

    // The last slaughter day of the plant, deboned the same afternoon.
    static QDate lastDay() { return QDate(2024, 3, 10); }

    // Throws SuiteDbError when the plant cannot be built.
    void create(int days, int carcassesPerDay, quint64 seed = 13)
    {
        createAt(dir.filePath(QStringLiteral("demo.db")), days, carcassesPerDay, seed);
    }

    // The same plant in `file`, which outlives the fixture; a file already there is taken for
    // that plant and left as it is (a benchmark keeps a large one between runs).
    void createAt(const QString &file, int days, int carcassesPerDay, quint64 seed = 13)
    {
        path = file;
        options.days = days;
        options.carcassesPerDay = carcassesPerDay;
        options.seed = seed;
        options.endDate = lastDay();
        if (!QFileInfo::exists(path))
            summary = suitedb::generateDemoPlant(path, options);
    }

    // The connection parameter that reaches it.
    QString database() const { return QStringLiteral("sqlite:") + path; }

    // The text a host hands the library to reach it as its user, company 1.
    QByteArray connectionText() const
    {
        return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
            .arg(database(), options.user, options.password)
            .toLocal8Bit();
    }
};

} // namespace r13::test
