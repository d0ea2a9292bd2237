// The list of installed scalable TrueType/OpenType families, each entry drawn
// in its own face, a face with colour glyphs marked with a disc of four
// colours. It refreshes itself when the font table changes.
#pragma once

#include <QIcon>
#include <QListWidget>

#include <set>
#include <string>

namespace glyphory {

// The mark of a face with colour glyphs: a disc of four colours.
[[nodiscard]] QIcon ColourFaceMark();
// The installed families with colour glyphs (FontRegistry::ColourFamilies).
[[nodiscard]] std::set<std::string> ColourFamilySet();

class TFontListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFontListBox(QWidget* parent = nullptr);
  ~TFontListBox() override;
  TFontListBox(const TFontListBox&) = delete;
  TFontListBox& operator=(const TFontListBox&) = delete;

  // The family of the selected entry; empty when nothing is selected.
  [[nodiscard]] QString SelectedFace() const;
  // Selects the entry of `face` (letter case ignored); when it is not listed,
  // the entry of the family fontconfig draws in its place. False when neither
  // is listed (the selection is then cleared).
  bool SelectFace(const QString& face);
  // The face to keep in the settings: the selected one, else the face last
  // asked for (a face that is not installed and has no listed substitute).
  [[nodiscard]] QString FaceToStore() const;

 private:
  void Fill();

  int listenerId_ = 0;
  QString requestedFace_;
};

}  // namespace glyphory
