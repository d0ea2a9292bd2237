// A one-line label for a caption and a long text such as a path: when the two
// are wider than the label, the text is cut in its middle with "…" (its start
// and its end stay legible), and the tool tip holds the whole text.
#pragma once

#include <QLabel>
#include <QString>

namespace glyphory {

class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  TElidedLabel(QString caption, QString text, QWidget* parent);

  [[nodiscard]] const QString& FullText() const { return text_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Elide();

  QString caption_;
  QString text_;
};

}  // namespace glyphory
