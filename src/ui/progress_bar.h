// The progress bar of the main window. Besides the progress of a run it can
// show a note of its own: the line a finished run leaves on it, shown as
// plain text (a "%" in it is not a placeholder) until it is cleared.
#pragma once

#include <QProgressBar>
#include <QString>

namespace glyphory {

class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressBar(QWidget* parent = nullptr);

  // Shows `note` on the bar (and as its tool tip); an empty note hides it.
  void SetNote(const QString& note);
  [[nodiscard]] const QString& Note() const { return note_; }

  // Shows the phase a run is in (with the bar's per cent) while no note is
  // shown; an empty phase hides it.
  void SetPhase(const QString& phase);
  [[nodiscard]] const QString& Phase() const { return phase_; }

  // The note, or the phase, shortened in the middle to the bar's width.
  [[nodiscard]] QString text() const override;

 private:
  void ShowText();

  QString note_;
  QString phase_;
};

}  // namespace glyphory
