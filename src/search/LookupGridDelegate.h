#pragma once

#include <QStyledItemDelegate>

namespace r13::search {

// Cell drawing of the lookup grids: text in red for rows whose active flag does not read "1",
// black otherwise, and the mark check box centred in its cell. The selected row's colours come
// from the grid's palette.
class LookupGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Model column holding the active flag, or -1 for no colouring.
    void setActiveColumn(int column) { m_activeColumn = column; }
    int activeColumn() const { return m_activeColumn; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_activeColumn = -1;
};

} // namespace r13::search
