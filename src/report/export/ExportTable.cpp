/*
 * Builds the report and its legend as plain tables from row sources. For the report, one column
 * list drives both the heading and the rows; each source row becomes a detail line, handed to the
 * sink at once and added to three running totals. Comparing a row with the next tells when an
 * order or a date ends, which sends its total line and resets that total. The source must
 * therefore arrive already grouped by date and order. The legend is built whole, with its totals
 * gathered along the way.
 */
#include "report/export/ExportTable.h"

#include "reporting/model/RowSource.h"

#include <QDateTime>
#include <QTime>
#include <iterator>

namespace r13::report {

namespace {

// Reads a field of the current row by name; a missing field reads as empty.
class RowReader {
public:
    explicit RowReader(const reporting::RowSource &rows) : m_rows(rows) {}
    QVariant operator()(int row, const QString &field) const
    {
        const int column = m_rows.fieldIndex(field);
        return column < 0 ? QVariant() : m_rows.value(row, column);
    }

private:
    // A reference: the source must outlive the reader.
    const reporting::RowSource &m_rows;
};

// Reduces a date-time to its day, so rows of one day compare equal whatever their hour. A null or
// unreadable value gives an invalid QDate, which reads as a null cell once in a QVariant.
QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.canConvert<QDateTime>() && value.toDateTime().isValid())
        return value.toDateTime().date();
    return value.toDate();
}

// Text such as "07:30:15" becomes a QTime; anything that does not parse is kept as it came, so
// nothing is lost from the cell.
QVariant timeOf(const QVariant &text)
{
    const QTime time = QTime::fromString(text.toString(), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? QVariant(time) : text;
}

struct DetailColumn {
    QString header;
    CellKind kind;
    QString field;
};

// The optional columns shift those after them: "SIF" is at index 9 with the weight shown and at 8
// without. Date and order must stay first and second, because the total lines fill cells 0 and 1
// by position; their other cells are found by header text, so renaming a header here means
// renaming it in close() too.
QList<DetailColumn> detailColumns(const RelatorioParametros &p)
{
    QList<DetailColumn> columns{
        {QStringLiteral("Data Entrada"), CellKind::Date, QStringLiteral("DATA_ENTRADA")},
        {QStringLiteral("OP"), CellKind::Text, QStringLiteral("OP_DESCRICAO")},
        {QStringLiteral("Linha"), CellKind::Text, QStringLiteral("LINHA_PRODUCAO_OP")},
        {QStringLiteral("Câmara"), CellKind::Integer, QStringLiteral("CAMARA")},
        {QStringLiteral("Lote"), CellKind::Integer, QStringLiteral("LOTE")},
        {QStringLiteral("Seq."), CellKind::Integer, QStringLiteral("SEQUENCIA_ABATE")},
        {QStringLiteral("Banda"), CellKind::Text, QStringLiteral("BANDA")},
        {QStringLiteral("SISBOV"), CellKind::Text, QStringLiteral("NUMERO_DIA")}};
    if (p.ckbExibePeso)
        columns << DetailColumn{QStringLiteral("Peso (kg)"), CellKind::Weight, QStringLiteral("PESO")};
    columns << DetailColumn{QStringLiteral("SIF"), CellKind::Integer, QStringLiteral("CODIGO_SIF")};
    if (p.ckbExibeHorario)
        columns << DetailColumn{QStringLiteral("Horário da Desossa"), CellKind::Time,
                                QStringLiteral("HORARIO_DESOSSA")};
    columns << DetailColumn{QStringLiteral("Habilitação"), CellKind::Text, QStringLiteral("DESTINO")}
            << DetailColumn{QStringLiteral("Conforme Para"), CellKind::Text, QStringLiteral("STATUS")};
    return columns;
}

// Builds the rows, closing the order and date groups where the paper closes them.
class ReportRows {
public:
    // Both arguments are kept by reference and must outlive this object.
    ReportRows(const QList<DetailColumn> &columns, const ExportRowSink &out) : m_columns(columns), m_out(out)
    {
    }

    void detail(const RowReader &read, int row)
    {
        ExportRow line;
        for (const DetailColumn &c : m_columns) {
            QVariant value = read(row, c.field);
            if (c.kind == CellKind::Date)
                value = dateOf(value);
            else if (c.kind == CellKind::Time && !value.isNull())
                value = timeOf(value);
            // Empty text and invalid dates become a null QVariant, the one form of an empty cell
            // the writers look for.
            line.cells << (value.isNull() ||
                                   (value.userType() == QMetaType::QString && value.toString().isEmpty())
                               ? QVariant()
                               : value);
        }
        m_out(line);
        // Read from the source and not from the line, since the weight column may be hidden. A
        // missing or null weight counts as 0, and the piece is still counted.
        const double weight = read(row, QStringLiteral("PESO")).toDouble();
        // Each piece goes into the three totals at once, so closing an order leaves the date and
        // overall sums untouched.
        for (Total *t : {&m_order, &m_date, &m_all}) {
            ++t->pieces;
            t->weight += weight;
        }
    }

    void closeOrder(const QVariant &date, const QVariant &order)
    {
        close(m_order, QStringLiteral("Total OP"), date, order);
    }
    void closeDate(const QVariant &date) { close(m_date, QStringLiteral("Total Data"), date, QVariant()); }
    void closeAll() { close(m_all, QStringLiteral("Total Geral"), QVariant(), QVariant()); }

private:
    struct Total {
        qint64 pieces = 0;
        double weight = 0;
    };

    int indexOf(const QString &header) const
    {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns.at(i).header == header)
                return i;
        }
        // Expected for the weight header alone, when that column is hidden; the other headers
        // close() asks for are in each column list.
        return -1;
    }

    // As on paper: the caption under the chamber, the count under the sequence, "Peças" beside
    // it and the weight under the weight column.
    void close(Total &t, const QString &caption, const QVariant &date, const QVariant &order)
    {
        ExportRow line;
        line.total = true;
        // Sized first, so cells that get no value stay null and print empty.
        line.cells.resize(m_columns.size());
        line.cells[0] = date;
        line.cells[1] = order;
        line.cells[indexOf(QStringLiteral("Câmara"))] = caption;
        line.cells[indexOf(QStringLiteral("Seq."))] = t.pieces;
        line.cells[indexOf(QStringLiteral("Banda"))] = QStringLiteral("Peças");
        const int weight = indexOf(QStringLiteral("Peso (kg)"));
        if (weight >= 0)
            line.cells[weight] = t.weight;
        m_out(line);
        // Starts the next group from zero. With pieces of 60.5 and 61.25 in one order, the line
        // shows 2 and 121.75, and the following order counts from 0 again.
        t = Total();
    }

    const QList<DetailColumn> &m_columns;
    const ExportRowSink &m_out;
    Total m_order, m_date, m_all;
};

} // namespace

// Uses the same column list as reportRows(), so with the same print options the cells of each row
// line up with these columns.
ExportTable reportTableHeading(const RelatorioParametros &parametros)
{
    ExportTable table;
    table.name = QStringLiteral("Relatório");
    for (const DetailColumn &c : detailColumns(parametros))
        table.columns << ExportColumn{c.header, c.kind};
    return table;
}

// Groups are found between neighbouring rows: an order that comes back after another one gets a
// second total line. With no rows, just the overall total is sent, with 0 pieces.
void reportRows(const reporting::RowSource &rows, const RelatorioParametros &parametros,
                const ExportRowSink &sink)
{
    const QList<DetailColumn> columns = detailColumns(parametros);
    const RowReader read(rows);
    ReportRows out(columns, sink);
    // The OP code is part of the key, so two orders sharing a description are still totalled
    // apart.
    const auto orderKey = [&](int row) {
        return QVariantList{read(row, QStringLiteral("DATA_ENTRADA")),
                            read(row, QStringLiteral("OP_DESCRICAO")), read(row, QStringLiteral("OP"))};
    };
    for (int row = 0; row < rows.rowCount(); ++row) {
        out.detail(read, row);
        const bool last = row + 1 == rows.rowCount();
        const QVariant date = dateOf(read(row, QStringLiteral("DATA_ENTRADA")));
        // On the last row the test stops at `last`, and dateEnds then also skips the orderKey(row
        // + 1) below, so no row past the end is read.
        const bool dateEnds = last || dateOf(read(row + 1, QStringLiteral("DATA_ENTRADA"))) != date.toDate();
        // The end of a date also ends its order, and the order line goes first. For rows 10/03 A,
        // 10/03 B, 11/03 B: the first is followed by an order total, the second by an order and a
        // date total, the third by both and then the overall total.
        if (dateEnds || orderKey(row) != orderKey(row + 1))
            out.closeOrder(date, read(row, QStringLiteral("OP_DESCRICAO")));
        if (dateEnds)
            out.closeDate(date);
    }
    out.closeAll();
}

ExportTable reportTable(const reporting::RowSource &rows, const RelatorioParametros &parametros)
{
    ExportTable table = reportTableHeading(parametros);
    reportRows(rows, parametros, [&table](const ExportRow &row) { table.rows << row; });
    return table;
}

ExportTable legendTable(const reporting::RowSource &legend, const RelatorioParametros &parametros,
                        const QString &gapLine)
{
    struct Group {
        QString caption;
        QString pieces;
        QString weight;
        bool blankWhenZero;
    };
    const Group groups[] = {
        {QStringLiteral("Traseiro"), QStringLiteral("QUANTIDADE_TRASEIRO"), QStringLiteral("PESO_TRASEIRO"),
         true},
        {QStringLiteral("Dianteiro"), QStringLiteral("QUANTIDADE_DIANTEIRO"),
         QStringLiteral("PESO_DIANTEIRO"), true},
        {QStringLiteral("Ponta de Agulha"), QStringLiteral("QUANTIDADE_PA"), QStringLiteral("PESO_PA"), true},
        {QStringLiteral("Total Geral"), QStringLiteral("QUANTIDADE_CLASSIFICACAO"),
         QStringLiteral("PESO_CLASSIFICACAO"), false},
    };
    ExportTable table;
    table.name = QStringLiteral("Legenda");
    table.columns << ExportColumn{QStringLiteral("Habilitação"), CellKind::Text};
    for (const Group &g : groups) {
        table.columns << ExportColumn{g.caption + QStringLiteral(" - Peças"), CellKind::Integer};
        // The same option is tested for the columns, the rows and the totals line; the three must
        // agree or cells would slide under the wrong heading. With weights there are 9 columns,
        // without them 5.
        if (parametros.ckbExibePeso)
            table.columns << ExportColumn{g.caption + QStringLiteral(" - Pesos (kg)"), CellKind::Weight};
    }
    const RowReader read(legend);
    const auto cell = [](double value, bool blankWhenZero) {
        return blankWhenZero && value == 0.0 ? QVariant() : QVariant(value);
    };
    // Two places per group: pieces at 2 * g, weight at 2 * g + 1. The last group, for example,
    // uses 6 and 7.
    QVector<double> totals(2 * int(std::size(groups)), 0.0);
    for (int row = 0; row < legend.rowCount(); ++row) {
        ExportRow line;
        line.cells << read(row, QStringLiteral("DESCRICAO_DESTINO"));
        for (int g = 0; g < int(std::size(groups)); ++g) {
            const double pieces = read(row, groups[g].pieces).toDouble();
            const double weight = read(row, groups[g].weight).toDouble();
            totals[2 * g] += pieces;
            // Summed even when weights are hidden, which keeps the index layout the same in both
            // cases.
            totals[2 * g + 1] += weight;
            line.cells << cell(pieces, groups[g].blankWhenZero);
            if (parametros.ckbExibePeso)
                line.cells << cell(weight, groups[g].blankWhenZero);
        }
        table.rows << line;
    }
    // Added even when the legend has no rows: the three kinds are then blank and the overall
    // figures show 0.
    ExportRow total;
    total.total = true;
    total.cells << QStringLiteral("Total");
    for (int g = 0; g < int(std::size(groups)); ++g) {
        total.cells << cell(totals[2 * g], groups[g].blankWhenZero);
        if (parametros.ckbExibePeso)
            total.cells << cell(totals[2 * g + 1], groups[g].blankWhenZero);
    }
    table.rows << total;
    if (!gapLine.isEmpty())
        table.notes << gapLine;
    return table;
}

} // namespace r13::report
