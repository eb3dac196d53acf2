#include "fieldmaps/FieldMap.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace r13::fieldmaps {

FieldMap::~FieldMap() = default;

void FieldMap::append(const QString &name, std::unique_ptr<TDeDadosParaJSON> entry)
{
    if (!entry)
        throw std::invalid_argument("FieldMap::append: entrada nula para a coluna " + name.toStdString());
    m_items.push_back(Item{name, std::move(entry)});
}

int FieldMap::indexOf(const QString &name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

TDeDadosParaJSON *FieldMap::find(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_items[static_cast<std::size_t>(index)].entry.get();
}

const QString &FieldMap::name(int index) const
{
    return itemAt(index).name;
}

TDeDadosParaJSON *FieldMap::entry(int index) const
{
    return itemAt(index).entry.get();
}

void FieldMap::clear()
{
    m_items.clear();
}

const FieldMap::Item &FieldMap::itemAt(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("FieldMap: índice " + std::to_string(index) + " fora da lista de " +
                                std::to_string(count()) + " itens");
    return m_items[static_cast<std::size_t>(index)];
}

} // namespace r13::fieldmaps
