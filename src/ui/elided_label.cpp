/*
 * Keeps the shown text in step with the label's width and font: each resize or font change
 * rebuilds it from the caption, which is never cut, and the text, cut in its middle to the room
 * left.
 */
#include "ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QSizePolicy>
#include <algorithm>
#include <utility>

namespace glyphory {

TElidedLabel::TElidedLabel(QString caption, QString text, QWidget* parent)
    : QLabel(parent), caption_(std::move(caption)), text_(std::move(text)) {
  setTextFormat(Qt::PlainText);
  setToolTip(text_);
  // The label takes the width it is given; its text never widens it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Elide();
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void TElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    Elide();
  }
}

void TElidedLabel::Elide() {
  const QFontMetrics metrics = fontMetrics();
  // E.g. a 200-pixel label with a 60-pixel caption leaves 140 pixels for the text; a caption wider
  // than the label gives negative room, clamped to 0.
  const int room = contentsRect().width() - metrics.horizontalAdvance(caption_);
  setText(caption_ + metrics.elidedText(text_, Qt::ElideMiddle, std::max(room, 0)));
}

}  // namespace glyphory
