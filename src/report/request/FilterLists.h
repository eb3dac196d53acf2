#pragma once

#include "db/ClientDataSet.h"
#include "db/Query.h"

#include <optional>

namespace r13::db {
class Connection;
}

namespace r13::report {

// The window's list sources on one connection, which must outlive them: the production lines
// (Q_LinhaProducao -> cds_LinhaProducao, shown by the line drop-down) and the families
// (Q_Familia -> cdsFamilia, bound to no control; its statement also feeds the family search).
// A batch request reads them for the lines it may choose and the window's defaults.
class FilterLists {
public:
    explicit FilterLists(db::Connection &connection);
    FilterLists(const FilterLists &) = delete;
    FilterLists &operator=(const FilterLists &) = delete;

    // (Re)loads both lists. Throws DbError.
    void open();

    // Key (ID_LINHA_PRODUCAO) and company (CODIGO_EMPRESA) of the current line row; nothing
    // when the list is empty or closed.
    std::optional<double> currentLine() const;
    std::optional<double> currentLineCompany() const;
    // Row of the line with key `id`, or -1.
    int rowOfLine(double id) const;

    db::Query Q_LinhaProducao;
    db::ClientDataSet cds_LinhaProducao;
    db::Query Q_Familia;
    db::ClientDataSet cdsFamilia;

private:
    std::optional<double> currentLineValue(const QString &field) const;
};

} // namespace r13::report
