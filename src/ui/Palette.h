#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace r13::ui {

// The suite's caption colour: tool bar captions, filter labels, the outline of our icons.
QColor navy();

// Sets role to colour in every colour group of widget's palette.
void setPaletteColor(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// The white strip behind tool bars: widget fills its background with white.
void paintWhite(QWidget *widget);

} // namespace r13::ui
