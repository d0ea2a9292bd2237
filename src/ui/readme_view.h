// The read-me's view in the about window: read-only text that wraps at the
// view's width, each line of the read-me laid out as its kind asks (see
// readme_text.h). The text goes in as plain text, never as rich text.
#pragma once

#include <QString>
#include <QTextEdit>

namespace glyphory {

class TReadmeView : public QTextEdit {
  Q_OBJECT

 public:
  explicit TReadmeView(QWidget* parent);

  // Shows `text` (lines ending in LF) from its start. A hyphen inside a word
  // ("--offset", "glyphory-cli") is shown as a non-breaking one, so a line
  // is never wrapped between "--" and its option's name; what is copied
  // keeps the plain hyphen.
  void SetReadme(const QString& text);

 protected:
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;

 private:
  void FormatLines();
};

// `text` with every hyphen that is followed by a letter, a digit or another
// hyphen made a non-breaking hyphen (U+2011).
[[nodiscard]] QString WithUnbreakableHyphens(QString text);

}  // namespace glyphory
