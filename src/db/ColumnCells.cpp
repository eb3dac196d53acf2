#include "db/ColumnCells.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstring>
#include <utility>

namespace r13::db {

namespace {

// A column whose values are mostly distinct (times, free text) gains nothing from the search for
// equal ones: past this many values, when at least every other cell brought a new one, it stops.
constexpr size_t SearchedValuesAtMost = 65536;
// An edit reuses one of the latest values when it is equal (a check box set and cleared).
constexpr size_t ValuesSearchedOnEdit = 16;

bool isNumberType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
           type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Bool;
}

// The exact number: its type and its bits, so that 1 and 1.0, or 0.0 and -0.0, stay apart.
std::pair<int, quint64> numberKey(const QVariant &value)
{
    const int type = value.userType();
    quint64 bits = 0;
    if (type == QMetaType::Double) {
        const double d = value.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
    } else if (type == QMetaType::ULongLong) {
        bits = value.toULongLong();
    } else {
        bits = quint64(value.toLongLong());
    }
    return {type, bits};
}

// Whether two values read the same in every way a reader can tell.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const int type = a.userType();
    if (type != b.userType())
        return false;
    if (type == QMetaType::QString)
        return a.toString() == b.toString();
    if (type == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return isNumberType(type) && numberKey(a) == numberKey(b);
}

} // namespace

struct ColumnCells::Lookup {
    QHash<QString, quint32> texts;
    QHash<std::pair<int, quint64>, quint32> numbers;
    QHash<QByteArray, quint32> bytes;
    quint32 last = 0; // sorted results repeat a value row after row: the cheap test comes first
};

ColumnCells::ColumnCells() : m_values{QVariant()}, m_lookup(std::make_unique<Lookup>()) {}
ColumnCells::~ColumnCells() = default;
ColumnCells::ColumnCells(ColumnCells &&) noexcept = default;
ColumnCells &ColumnCells::operator=(ColumnCells &&) noexcept = default;

void ColumnCells::append(const QVariant &value)
{
    if (!value.isValid()) {
        push(0);
        return;
    }
    if (!m_lookup) {
        push(add(value));
        return;
    }
    Lookup &lookup = *m_lookup;
    if (sameValue(value, m_values[lookup.last])) {
        push(lookup.last);
        return;
    }
    const int type = value.userType();
    quint32 *found = nullptr;
    quint32 index = 0;
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        found = &lookup.texts[text];
    } else if (type == QMetaType::QByteArray) {
        found = &lookup.bytes[value.toByteArray()];
    } else if (isNumberType(type)) {
        found = &lookup.numbers[numberKey(value)];
    }
    if (found && *found != 0) {
        index = *found;
    } else {
        index = add(value);
        if (found)
            *found = index;
    }
    lookup.last = index;
    push(index);
    if (m_values.size() > SearchedValuesAtMost && 2 * m_values.size() > m_count)
        endReading();
}

void ColumnCells::set(int row, const QVariant &value)
{
    quint32 index = 0;
    if (value.isValid()) {
        const size_t first =
            m_values.size() > ValuesSearchedOnEdit ? m_values.size() - ValuesSearchedOnEdit : 1;
        for (size_t i = m_values.size(); i > first && index == 0; --i) {
            if (sameValue(value, m_values[i - 1]))
                index = quint32(i - 1);
        }
        if (index == 0)
            index = add(value);
    }
    store(size_t(row), index);
}

void ColumnCells::endReading()
{
    m_lookup.reset();
}

quint32 ColumnCells::add(const QVariant &value)
{
    m_values.push_back(value);
    return quint32(m_values.size() - 1);
}

void ColumnCells::push(quint32 index)
{
    widenFor(index);
    m_indexes.resize(m_indexes.size() + size_t(m_width));
    ++m_count;
    store(m_count - 1, index);
}

void ColumnCells::store(size_t row, quint32 index)
{
    widenFor(index);
    quint8 *at = m_indexes.data() + row * size_t(m_width);
    for (int b = 0; b < m_width; ++b)
        at[b] = quint8(index >> (8 * b));
}

void ColumnCells::widenFor(quint32 index)
{
    const int width = index <= 0xFF ? 1 : index <= 0xFFFF ? 2 : 4;
    if (width <= m_width)
        return;
    std::vector<quint8> wider(m_count * size_t(width));
    for (size_t row = 0; row < m_count; ++row) {
        const quint32 old = indexAt(row);
        for (int b = 0; b < width; ++b)
            wider[row * size_t(width) + size_t(b)] = quint8(old >> (8 * b));
    }
    m_indexes = std::move(wider);
    m_width = width;
}

} // namespace r13::db
