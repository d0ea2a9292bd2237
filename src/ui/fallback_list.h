// The fallback faces of a run, in order: a list of installed faces and font
// files with buttons to add the face chosen beside it, add a font file (the
// window asks for it), remove the selected entry and move it up or down. Its
// text is the entries joined by the list separator, as the settings keep it.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace glyphory {

class TFallbackList : public QWidget {
  Q_OBJECT

 public:
  explicit TFallbackList(QWidget* parent = nullptr);

  [[nodiscard]] QString Text() const;
  void SetText(const QString& text);
  // Adds an entry at the end (an entry listed already is not added again);
  // false for an entry the settings cannot keep (empty, or holding the list
  // separator).
  bool AddEntry(const QString& entry);

 signals:
  // The entries changed.
  void changed();
  // The font file button was pressed: the owner asks for a file and adds it.
  void fileWanted();

 private:
  void AddChosenFace();
  void RemoveSelected();
  void MoveSelected(int step);

  QListWidget* list_ = nullptr;
  QComboBox* faces_ = nullptr;
};

}  // namespace glyphory
