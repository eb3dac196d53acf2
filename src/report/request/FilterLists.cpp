#include "report/request/FilterLists.h"

#include "db/Field.h"
#include "report/statements/ReportStatements.h"

namespace r13::report {

FilterLists::FilterLists(db::Connection &connection)
    : Q_LinhaProducao(connection, productionLineSql()), cds_LinhaProducao(Q_LinhaProducao),
      Q_Familia(connection, familySql()), cdsFamilia(Q_Familia)
{
}

void FilterLists::open()
{
    cds_LinhaProducao.open();
    cdsFamilia.open();
}

std::optional<double> FilterLists::currentLine() const
{
    return currentLineValue(QStringLiteral("ID_LINHA_PRODUCAO"));
}

std::optional<double> FilterLists::currentLineCompany() const
{
    return currentLineValue(QStringLiteral("CODIGO_EMPRESA"));
}

std::optional<double> FilterLists::currentLineValue(const QString &field) const
{
    if (!cds_LinhaProducao.isOpen() || cds_LinhaProducao.currentRow() < 0)
        return std::nullopt;
    const db::Field &value = cds_LinhaProducao.fieldByName(field);
    if (value.isNull())
        return std::nullopt;
    return value.asDouble();
}

int FilterLists::rowOfLine(double id) const
{
    if (!cds_LinhaProducao.isOpen())
        return -1;
    const int column = cds_LinhaProducao.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).index();
    for (int row = 0; row < cds_LinhaProducao.rowCount(); ++row) {
        if (cds_LinhaProducao.cell(row, column).toDouble() == id)
            return row;
    }
    return -1;
}

} // namespace r13::report
