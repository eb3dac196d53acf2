#pragma once

#include <QVariant>
#include <memory>
#include <vector>

namespace r13::db {

// The cells of one column of a result, each held as the number of its value among the column's
// distinct values. A large report repeats its dates, orders, chambers and texts row after row:
// one, two or four bytes a cell take the place of a whole variant, and equal values are held once.
class ColumnCells {
public:
    ColumnCells();
    ~ColumnCells();
    ColumnCells(ColumnCells &&) noexcept;
    ColumnCells &operator=(ColumnCells &&) noexcept;

    int size() const { return int(m_count); }
    // Valid until the next edit of this column.
    const QVariant &at(int row) const { return m_values[indexAt(size_t(row))]; }

    // A cell more, read from a result: an equal text or number of the column shares its value.
    void append(const QVariant &value);
    // A local edit of one cell.
    void set(int row, const QVariant &value);

    // The column's distinct values, the null one first, for converting them in place once the
    // column's type is known: every cell that holds a value follows it.
    std::vector<QVariant> &values() { return m_values; }
    const std::vector<QVariant> &values() const { return m_values; }
    // Frees what finding equal values needs once the result is read; later cells are held apart.
    void endReading();

private:
    struct Lookup;

    quint32 indexAt(size_t row) const
    {
        const quint8 *at = m_indexes.data() + row * size_t(m_width);
        switch (m_width) {
        case 1:
            return at[0];
        case 2:
            return quint32(at[0]) | quint32(at[1]) << 8;
        default:
            return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
        }
    }
    void store(size_t row, quint32 index);
    void push(quint32 index);
    quint32 add(const QVariant &value);
    void widenFor(quint32 index);

    std::vector<QVariant> m_values;
    std::vector<quint8> m_indexes; // m_width bytes a cell, least significant first
    int m_width = 1;
    size_t m_count = 0;
    std::unique_ptr<Lookup> m_lookup; // while the result is read
};

} // namespace r13::db
