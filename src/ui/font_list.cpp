/*
 * Fills a single-selection list with FontRegistry's installed families, each item in its own face
 * at 12 pixels, and refills it through a registry listener. Selection goes by family name, falling
 * back to the family the registry matches, and the last name asked for is remembered so a face
 * that is not installed can still be stored.
 */
#include "ui/font_list.h"

#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <string>
#include <vector>

#include "platform/font_registry.h"

namespace glyphory {

namespace {

// Every item gets this height; with uniform item sizes the view need not measure each face.
constexpr int kEntryHeight = 16;
constexpr int kSamplePixelSize = 12;
constexpr int kMarkSide = 12;

}  // namespace

QIcon ColourFaceMark() {
  QPixmap pixmap(kMarkSide, kMarkSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QColor quarters[] = {QColor(0xE5, 0x39, 0x35), QColor(0xFD, 0xD8, 0x35), QColor(0x43, 0xA0, 0x47),
                             QColor(0x1E, 0x88, 0xE5)};
  constexpr int kQuarter = 90 * 16;  // Qt's angles are sixteenths of a degree
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(quarters[i]);
    // Each pie starts i quarter turns round, e.g. the second at 1440 sixteenths (90 degrees), and
    // spans 1440; the half-pixel inset keeps the antialiased edge inside the pixmap.
    painter.drawPie(QRectF(0.5, 0.5, kMarkSide - 1.0, kMarkSide - 1.0), i * kQuarter, kQuarter);
  }
  painter.end();
  return QIcon(pixmap);
}

std::set<std::string> ColourFamilySet() {
  const std::vector<std::string> families = FontRegistry::Instance().ColourFamilies();
  // A set, so each installed family can be looked up by name while filling.
  return {families.begin(), families.end()};
}

TFontListBox::TFontListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  Fill();
  // A change of the font table refills the list; the selection stays and no
  // selection change is signalled, so the composed font is not touched.
  listenerId_ = FontRegistry::Instance().AddListener([this] {
    // Queuing runs the refill in this widget's thread after the registry's notification returns; a
    // call still pending when the widget is destroyed is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The blocker covers the reselection as well as the refill, which is what keeps the
          // selection change unsignalled.
          const QSignalBlocker blocker(this);
          const QString face = SelectedFace();
          Fill();
          // SelectFace also resets the remembered requested face to this one.
          if (!face.isEmpty()) {
            SelectFace(face);
          }
        },
        Qt::QueuedConnection);
  });
}

// The listener captures this, so it has to be removed before the widget goes away.
TFontListBox::~TFontListBox() { FontRegistry::Instance().RemoveListener(listenerId_); }

void TFontListBox::Fill() {
  // Clearing the items would otherwise signal a selection change.
  const QSignalBlocker blocker(this);
  clear();
  const std::set<std::string> colourFamilies = ColourFamilySet();
  const QIcon mark = colourFamilies.empty() ? QIcon() : ColourFaceMark();
  for (const std::string& family : FontRegistry::Instance().InstalledFamilies()) {
    const QString name = QString::fromStdString(family);
    auto* item = new QListWidgetItem(name, this);  // owned by the list
    if (colourFamilies.count(family) != 0) {
      item->setIcon(mark);  // a face with colour glyphs
    }
    QFont face(name);
    face.setPixelSize(kSamplePixelSize);
    item->setFont(face);
    // Width 0 leaves the width to the view; only the height is fixed.
    item->setSizeHint(QSize(0, kEntryHeight));
  }
}

QString TFontListBox::SelectedFace() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

QString TFontListBox::FaceToStore() const {
  const QString selected = SelectedFace();
  // E.g. a face asked for that is neither listed nor matched leaves nothing selected, and its name
  // is still returned, so the setting is kept.
  return selected.isEmpty() ? requestedFace_ : selected;
}

bool TFontListBox::SelectFace(const QString& face) {
  requestedFace_ = face;
  // MatchFixedString compares whole names with letter case ignored.
  QList<QListWidgetItem*> found = findItems(face, Qt::MatchFixedString);
  if (found.isEmpty()) {
    // MatchedFamily is asked only when the name itself is not listed; an empty answer means there
    // is no substitute.
    const QString substitute = QString::fromStdString(FontRegistry::Instance().MatchedFamily(face.toStdString()));
    if (!substitute.isEmpty()) {
      found = findItems(substitute, Qt::MatchFixedString);
    }
  }
  if (found.isEmpty()) {
    // Both the selection and the current item are cleared, so no earlier entry stays highlighted.
    clearSelection();
    setCurrentItem(nullptr);
    return false;
  }
  // Selecting here emits the list's selection signals unless the caller blocks them, as the refill
  // does.
  setCurrentItem(found.front());
  found.front()->setSelected(true);
  scrollToItem(found.front());
  return true;
}

}  // namespace glyphory
