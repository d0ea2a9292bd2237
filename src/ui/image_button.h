// A flat button that shows its own copy of an RGBA image over a light
// checkerboard, in the toolkit's disabled look while the button is disabled.
#pragma once

#include <QImage>
#include <QToolButton>

#include "image/png_object.h"

namespace glyphory {

// The image as 8-bit RGBA, its colour taken as straight or as premultiplied
// by alpha.
[[nodiscard]] QImage ToQImage(const TPNGObject& image, bool premultiplied = false);

class TPngButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TPngButton(QWidget* parent = nullptr);

  // Side of a square of the checkerboard behind transparent pixels.
  static constexpr int kCheckerSize = 8;

  // Copies the image and shows the copy over a light checkerboard, so that
  // transparent and half-transparent pixels (a white outline, the background
  // opacity) can be told apart.
  void SetImage(const TPNGObject& image, bool premultiplied = false);
  // The scale the image is shown at, in per cent: below 100 when it is
  // shrunk to fit the button, never enlarged.
  [[nodiscard]] int ShownPercent() const;
  [[nodiscard]] const QImage& Image() const { return image_; }
  // What the button shows: the image over the checkerboard, unscaled.
  [[nodiscard]] const QImage& Shown() const { return shown_; }

 private:
  QImage image_;
  QImage shown_;
};

}  // namespace glyphory
