/*
 * Converts between the program's packed colours and QColor and implements the swatch: the button
 * paints the selected colour inside its frame, and a click opens the colour dialog, whose valid
 * result goes through SetSelectedColor.
 */
#include "ui/color_swatch.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace glyphory {

// A colour with bit 31 set is a system colour: its low byte is passed to GetSysColor and that
// result is unpacked like any other colour.
QColor ToQColor(TColor color) {
  constexpr TColor kSystemColorBit = 0x80000000u;
  if ((color & kSystemColorBit) != 0) {
    color = GetSysColor(static_cast<int>(color & 0xFF));
  }
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Only red, green and blue are packed; the chosen colour's alpha is not kept.
TColor FromQColor(const QColor& color) {
  return PackRGB(static_cast<std::uint32_t>(color.red()), static_cast<std::uint32_t>(color.green()),
                 static_cast<std::uint32_t>(color.blue()));
}

// The colour halfway to the disabled button face: still recognisable, and
// visibly not active.
QColor TColorSwatch::Dimmed(const QColor& color) const {
  // Each channel is the integer mean, e.g. red 200 over a face red of 100 gives 150.
  const QColor face = palette().color(QPalette::Disabled, QPalette::Button);
  return QColor((color.red() + face.red()) / 2, (color.green() + face.green()) / 2, (color.blue() + face.blue()) / 2);
}

TColorSwatch::TColorSwatch(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::DelayedPopup);
  connect(this, &QToolButton::clicked, this, &TColorSwatch::Pick);
}

void TColorSwatch::SetSelectedColor(TColor color) {
  // An equal colour returns early, so there is no repaint and colorChanged fires only on a real
  // change.
  if (color == selected_) {
    return;
  }
  selected_ = color;
  update();
  emit colorChanged(color);
}

void TColorSwatch::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter painter(this);
  // E.g. a 24x24 button gets a swatch from (4,4) to (18,18), 15 pixels square, with the outline
  // drawn round it.
  const QRect swatch = rect().adjusted(4, 4, -5, -5);
  painter.fillRect(swatch, isEnabled() ? ToQColor(selected_) : Dimmed(ToQColor(selected_)));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(swatch);
}

void TColorSwatch::Pick() {
  // Custom slot 0 is set to the default colour on every pick; a cancelled dialog gives an invalid
  // colour and nothing changes.
  QColorDialog::setCustomColor(0, ToQColor(default_));
  const QColor chosen = QColorDialog::getColor(ToQColor(selected_), this);
  if (chosen.isValid()) {
    SetSelectedColor(FromQColor(chosen));
  }
}

}  // namespace glyphory
