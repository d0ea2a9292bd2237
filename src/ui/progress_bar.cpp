#include "ui/progress_bar.h"

#include <QFontMetrics>

namespace glyphory {

namespace {

// Room left free at the bar's ends.
constexpr int kNoteMargin = 8;

}  // namespace

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  setAlignment(Qt::AlignCenter);
}

void TProgressBar::SetNote(const QString& note) {
  if (note == note_) {
    return;
  }
  note_ = note;
  setToolTip(note_);
  setTextVisible(!note_.isEmpty());
  update();
}

QString TProgressBar::text() const {
  return fontMetrics().elidedText(note_, Qt::ElideMiddle, width() - 2 * kNoteMargin);
}

}  // namespace glyphory
