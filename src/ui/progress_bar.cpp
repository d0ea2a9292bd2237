/*
 * Paints a run's progress with an optional text: a note set by SetNote takes the place of the
 * phase set by SetPhase, text() builds the string the bar paints, and the text is hidden while
 * both are empty.
 */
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
  ShowText();
}

void TProgressBar::SetPhase(const QString& phase) {
  if (phase == phase_) {
    return;
  }
  phase_ = phase;
  ShowText();
}

void TProgressBar::ShowText() {
  setTextVisible(!note_.isEmpty() || !phase_.isEmpty());
  update();
}

QString TProgressBar::text() const {
  QString shown = note_;
  if (shown.isEmpty() && !phase_.isEmpty()) {
    // With minimum 0, maximum 200 and value 50 this gives "Pass: 25 %". The qint64 keeps 100 times
    // the value from overflowing, and an empty range shows the phase alone.
    shown = maximum() > minimum() ? QStringLiteral("%1: %2 %").arg(phase_).arg(
                                        100 * static_cast<qint64>(value() - minimum()) / (maximum() - minimum()))
                                  : phase_;
  }
  return fontMetrics().elidedText(shown, Qt::ElideMiddle, width() - 2 * kNoteMargin);
}

}  // namespace glyphory
