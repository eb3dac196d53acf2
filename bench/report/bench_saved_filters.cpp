// Saving one more filter set beside thousands of others.
//   bench_saved_filters [SETS]
#include "../Goal.h"
#include "report/window/SavedFilters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sets = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 4000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filtros-salvos.json"));
    QJsonArray array;
    for (int i = 0; i < sets; ++i)
        array.append(QJsonObject{
            {QStringLiteral("nome"), QStringLiteral("Conjunto %1").arg(i)},
            {QStringLiteral("filtros"), QStringLiteral("linha=2\nabate=hoje-%1:hoje\nsem-peso").arg(i)}});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("DEMO@1"), array}}).toJson());
    file.close();

    r13::report::SavedFilters store(QStringLiteral("DEMO@1"), path);
    QElapsedTimer timer;
    timer.start();
    store.save(QStringLiteral("Mais um"), QStringLiteral("sem-abate"));
    const double save = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    const qsizetype listed = store.names().size();
    const double names = double(timer.nsecsElapsed()) / 1e9;
    if (listed != sets + 1)
        return 1;
    r13::bench::printAgainstGoal(qPrintable(QStringLiteral("saved_filters_save_%1").arg(sets)), save, "s",
                                 r13::bench::Goal::AtMost, 0.5);
    r13::bench::printAgainstGoal(qPrintable(QStringLiteral("saved_filters_names_%1").arg(sets)), names, "s",
                                 r13::bench::Goal::AtMost, 0.1);
    return 0;
}
