#pragma once

#include "fieldmaps/UDeDadosParaJSON.h"

#include <QString>
#include <memory>
#include <vector>

namespace r13::fieldmaps {

// An unsorted list of (column name, entry) pairs that owns its entries. Keeps insertion
// order and repeated names; lookups ignore case and the first equal name wins.
class FieldMap {
public:
    FieldMap() = default;
    ~FieldMap();
    FieldMap(const FieldMap &) = delete;
    FieldMap &operator=(const FieldMap &) = delete;

    // Takes ownership of `entry` (which must not be null) and files it under `name`.
    void append(const QString &name, std::unique_ptr<TDeDadosParaJSON> entry);

    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Position of the first item whose name equals `name` ignoring case; -1 when none does.
    int indexOf(const QString &name) const;
    // Entry of the first item named `name` (ignoring case); null when none is.
    TDeDadosParaJSON *find(const QString &name) const;

    // Item at `index` (0-based); throws std::out_of_range outside 0..count()-1.
    const QString &name(int index) const;
    TDeDadosParaJSON *entry(int index) const;

    // Releases every entry; the list is empty afterwards.
    void clear();

private:
    struct Item {
        QString name;
        std::unique_ptr<TDeDadosParaJSON> entry;
    };
    const Item &itemAt(int index) const;

    std::vector<Item> m_items;
};

} // namespace r13::fieldmaps
