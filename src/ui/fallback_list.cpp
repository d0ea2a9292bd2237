/*
 * Builds the fallback editor at fixed pixel positions and keeps its entries only in the
 * QListWidget. Text and SetText convert between the items and one separator-joined string, and
 * each edit that alters the entries emits changed. The file button only forwards fileWanted; the
 * owner adds the file through AddEntry.
 */
#include "ui/fallback_list.h"

#include <QStringList>
#include <memory>

#include "platform/font_registry.h"
#include "settings/settings_keys.h"
#include "ui/font_list.h"

namespace glyphory {

namespace {

// Shared by the five buttons: object name, caption and a fixed geometry, parented to the editor,
// which owns it.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(bounds);
  return button;
}

}  // namespace

TFallbackList::TFallbackList(QWidget* parent) : QWidget(parent) {
  list_ = new QListWidget(this);
  list_->setObjectName("lbFallbackEntries");
  // The list takes the left 168 pixels; the combo box and buttons sit in the column from x = 178.
  list_->setGeometry(4, 3, 168, 84);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideMiddle);  // a long file path keeps its file name in view
  faces_ = new QComboBox(this);
  faces_->setObjectName("cbFallbackFace");
  faces_->setGeometry(178, 3, 108, 21);
  // The mark is drawn once, and only when some family has colour glyphs, then shared by every
  // marked item.
  const std::set<std::string> colourFamilies = ColourFamilySet();
  const QIcon mark = colourFamilies.empty() ? QIcon() : ColourFaceMark();
  for (const std::string& family : FontRegistry::Instance().InstalledFamilies()) {
    // A face with colour glyphs carries the face list's mark.
    faces_->addItem(colourFamilies.count(family) != 0 ? mark : QIcon(), QString::fromStdString(family));
  }
  auto* add = NewButton(this, "btFallbackAdd", QStringLiteral("+"), {178, 29, 34, 24});
  auto* file = NewButton(this, "btFallbackFile", QStringLiteral("..."), {215, 29, 34, 24});
  auto* remove = NewButton(this, "btFallbackRemove", QStringLiteral("\u2212"), {252, 29, 34, 24});
  auto* up = NewButton(this, "btFallbackUp", QStringLiteral("\u25B2"), {178, 58, 34, 24});
  auto* down = NewButton(this, "btFallbackDown", QStringLiteral("\u25BC"), {215, 58, 34, 24});
  connect(add, &QPushButton::clicked, this, &TFallbackList::AddChosenFace);
  connect(file, &QPushButton::clicked, this, &TFallbackList::fileWanted);
  connect(remove, &QPushButton::clicked, this, &TFallbackList::RemoveSelected);
  // Up and down share MoveSelected with a step of -1 or +1.
  connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
}

QString TFallbackList::Text() const {
  QStringList entries;
  for (int i = 0; i < list_->count(); ++i) {
    entries << list_->item(i)->text();
  }
  // E.g. entries "A" and "B" give "A", the separator, then "B"; no entries give an empty string.
  return entries.join(QChar::fromLatin1(kListSeparator));
}

void TFallbackList::SetText(const QString& text) {
  list_->clear();
  // SkipEmptyParts drops empty pieces, so doubled or trailing separators add no blank entries;
  // changed is emitted even when the text is the same as before.
  for (const QString& entry : text.split(QChar::fromLatin1(kListSeparator), Qt::SkipEmptyParts)) {
    list_->addItem(entry);
  }
  emit changed();
}

bool TFallbackList::AddEntry(const QString& entry) {
  // Refusing the separator keeps Text and SetText exact inverses: an entry holding it would come
  // back split in two.
  if (entry.isEmpty() || entry.contains(QChar::fromLatin1(kListSeparator))) {
    return false;
  }
  // A duplicate is not added yet still returns true; a new entry becomes current so it can be
  // moved at once, and only then is changed emitted.
  if (list_->findItems(entry, Qt::MatchExactly).isEmpty()) {
    list_->addItem(entry);
    list_->setCurrentRow(list_->count() - 1);
    emit changed();
  }
  return true;
}

// With no face in the combo box its text is empty and AddEntry refuses it, so the press does
// nothing.
void TFallbackList::AddChosenFace() { (void)AddEntry(faces_->currentText()); }

void TFallbackList::RemoveSelected() {
  const int row = list_->currentRow();
  if (row < 0) {
    return;
  }
  // takeItem gives up the item; the unique_ptr deletes it at the end of the scope.
  const std::unique_ptr<QListWidgetItem> removed(list_->takeItem(row));  // the list hands it back
  emit changed();
}

void TFallbackList::MoveSelected(int step) {
  const int row = list_->currentRow();
  const int to = row + step;
  // No selection, or a move past either end (up from row 0, down from the last row), does nothing.
  if (row < 0 || to < 0 || to >= list_->count()) {
    return;
  }
  // The taken item goes back in at the target row and stays current, so repeated presses keep
  // moving the same entry.
  list_->insertItem(to, list_->takeItem(row));
  list_->setCurrentRow(to);
  emit changed();
}

}  // namespace glyphory
