/*
 * Turns a core RGBA image into a QImage, lays it over a grey checkerboard, and shows that as the
 * button's icon, bounded to the button less 4 pixels each way. ShownPercent recomputes the scale
 * from that same room, so SetImage must run first, or it answers 100.
 */
#include "ui/image_button.h"

#include <QIcon>
#include <algorithm>
#include <QPainter>
#include <QPixmap>

namespace glyphory {

// Copies pixel by pixel: colour from ReadPixel, alpha from the image's alpha row. The flag only
// picks the format tag; the bytes are the same either way.
QImage ToQImage(const TPNGObject& image, bool premultiplied) {
  QImage out(image.Width(), image.Height(),
             premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* alpha = image.AlphaRow(y);
    auto* line = out.scanLine(y);
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      const TColor color = image.ReadPixel(x, y);
      std::uint8_t* pixel = line + static_cast<std::size_t>(x) * 4;
      pixel[0] = RedOf(color);
      pixel[1] = GreenOf(color);
      pixel[2] = BlueOf(color);
      pixel[3] = alpha[x];
    }
  }
  return out;
}

namespace {

// The image drawn over light grey squares.
QImage OverCheckerboard(const QImage& image) {
  const QColor light(0xEE, 0xEE, 0xEE);
  const QColor dark(0xCC, 0xCC, 0xCC);
  QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&shown);
  const int side = TPngButton::kCheckerSize;
  for (int y = 0; y < shown.height(); y += side) {
    for (int x = 0; x < shown.width(); x += side) {
      // Square parity picks the colour: with side 8, (x 8, y 0) gives 1 + 0 = 1, odd, so dark.
      painter.fillRect(x, y, side, side, ((x / side + y / side) % 2 == 0) ? light : dark);
    }
  }
  painter.drawImage(0, 0, image);
  return shown;
}

}  // namespace

TPngButton::TPngButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);  // flat
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TPngButton::SetImage(const TPNGObject& image, bool premultiplied) {
  image_ = ToQImage(image, premultiplied);
  shown_ = OverCheckerboard(image_);
  const QPixmap pixmap = QPixmap::fromImage(shown_);
  setIcon(QIcon(pixmap));
  setIconSize(pixmap.size().boundedTo(size() - QSize(4, 4)));
}

int TPngButton::ShownPercent() const {
  if (shown_.isNull()) {
    return 100;
  }
  const QSize room = size() - QSize(4, 4);
  // Room 60×40 for a shown 120×40 gives min(1, 0.5, 1) = 0.5, so 50; the cast truncates, so 0.999
  // gives 99.
  const double scale = std::min({1.0, static_cast<double>(room.width()) / shown_.width(),
                                 static_cast<double>(room.height()) / shown_.height()});
  return static_cast<int>(scale * 100.0);
}

}  // namespace glyphory
