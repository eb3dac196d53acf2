#include "search/LookupGridDelegate.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace r13::search {

namespace {

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// A cell that holds only a check box (the mark column).
bool isCheckOnly(const QModelIndex &index)
{
    return index.data(Qt::CheckStateRole).isValid() && !index.data(Qt::DisplayRole).isValid();
}

// The option moved right so that the style, which puts the check box at the cell's left edge,
// draws it in the middle of the cell; clicks are tested against the same place.
QStyleOptionViewItem centredCheck(const QStyleOptionViewItem &option)
{
    const QStyle *style = styleOf(option);
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1;
    QStyleOptionViewItem centred = option;
    centred.rect.setLeft(option.rect.left() + qMax(0, (option.rect.width() - indicator) / 2 - margin));
    return centred;
}

} // namespace

void LookupGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_activeColumn < 0)
        return;
    const QString flag = index.sibling(index.row(), m_activeColumn).data(Qt::DisplayRole).toString();
    option->palette.setColor(QPalette::Text,
                             flag == QLatin1String("1") ? QColor(Qt::black) : QColor(Qt::red));
}

void LookupGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    if (!isCheckOnly(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The background (selection colour) spans the whole cell, the check box sits in its middle.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    styleOf(option)->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    QStyledItemDelegate::paint(painter, centredCheck(option), index);
}

bool LookupGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (isCheckOnly(index))
        return QStyledItemDelegate::editorEvent(event, model, centredCheck(option), index);
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace r13::search
