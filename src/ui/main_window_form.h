// The main window's controls: every control with its objectName, bounds,
// caption, design value and the range its setting's row gives, placed by hand
// on the fixed client area, as a form that the window sets up on itself.
#pragma once

#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace glyphory {

class TButtonEdit;
class TColorSwatch;
class TFallbackList;
class TFontListBox;
class TPngButton;
class TProgressBar;
class TRadioGroup;

// A font of `pixels` pixels' height.
[[nodiscard]] QFont PixelFont(const QString& family, int pixels);

struct MainWindowForm {
  static constexpr int kClientWidth = 865;
  static constexpr int kClientHeight = 512;

  // Creates every control on `window`, which owns them.
  void Setup(QWidget& window);

  QWidget* Panel1 = nullptr;
  QGroupBox* gbFont = nullptr;
  QSpinBox* sedFontSize = nullptr;
  TRadioGroup* rgPxPT = nullptr;
  TColorSwatch* cedFontCol = nullptr;
  QCheckBox* cbItalic = nullptr;
  QCheckBox* cbBold = nullptr;
  QSpinBox* seClType = nullptr;
  QCheckBox* cbSmoothing = nullptr;
  QSpinBox* sedSdf = nullptr;  // the distance field's spread, 0 for none
  QCheckBox* cbSkipMissing = nullptr;
  QPushButton* btCodesFrom = nullptr;
  QPushButton* btCodesFromFace = nullptr;  // every character of the face
  QLineEdit* edPngNameFormat = nullptr;
  QSpinBox* sedNameOffset = nullptr;  // the number added to the code in PNG names
  QLabel* lbNamePreview = nullptr;    // the first code's name: "А → 0410.png"
  QGroupBox* gbFHalfTr = nullptr;
  QSlider* tbFHalfTr = nullptr;
  TFontListBox* FontList = nullptr;
  QGroupBox* gbOtherFont = nullptr;
  TButtonEdit* edoFont = nullptr;
  QLabel* lbFontPrev = nullptr;
  QGroupBox* gbPreview = nullptr;
  TPngButton* pngPreview = nullptr;
  QLineEdit* edPreviewText = nullptr;  // the preview's own text; empty: the language's sample
  QLabel* lbPreviewScale = nullptr;    // "50 %" when the preview is shrunk to fit
  QGroupBox* gbDir = nullptr;
  TButtonEdit* btedOutFolder = nullptr;
  QGroupBox* gbEffects = nullptr;
  // The metrics page: descriptor format, layout, atlas page size and padding, kerning.
  QComboBox* cbFntFormat = nullptr;
  QComboBox* cbFntLayout = nullptr;
  QSpinBox* sedPageWidth = nullptr;
  QSpinBox* sedPageHeight = nullptr;
  QSpinBox* sedPadding = nullptr;
  QCheckBox* cbKerning = nullptr;
  QCheckBox* cbPot = nullptr;     // pages cut to powers of two
  QComboBox* cbAlpha = nullptr;   // the alpha model
  QComboBox* cbHinting = nullptr;    // FreeType's hinting
  QCheckBox* cbAntialias = nullptr;  // antialiased or monochrome rasterising
  QLineEdit* edFntName = nullptr;  // the descriptor's and the pages' name
  QPushButton* btPageView = nullptr;  // opens the live atlas page view
  QSpinBox* sedOkont = nullptr;
  TColorSwatch* cedOkonCol = nullptr;
  QGroupBox* gbEHalfTr = nullptr;
  QSlider* tbEHalfTr = nullptr;
  QGroupBox* gbBackground = nullptr;
  TColorSwatch* cedBackCol = nullptr;
  QGroupBox* gbBgHalfTr = nullptr;
  QSlider* tbBgHalfTr = nullptr;
  QGroupBox* gbChars = nullptr;
  QLineEdit* edCodes = nullptr;
  QGroupBox* gbCharset = nullptr;
  QComboBox* cbCharset = nullptr;
  QGroupBox* gbOptSave = nullptr;
  QComboBox* cbFilter = nullptr;
  QComboBox* cbDeflate = nullptr;  // which deflate writes the PNG files
  QWidget* tsMetrics = nullptr;     // the descriptor's page
  QWidget* tsFallbacks = nullptr;   // the fallback faces' page
  TFallbackList* lwFallbacks = nullptr;
  TRadioGroup* rgBit = nullptr;
  TRadioGroup* rgPageBit = nullptr;  // the bit depth of described pages
  QSlider* tbCompress = nullptr;
  QGroupBox* gbLang = nullptr;
  QComboBox* cbLang = nullptr;
  QPushButton* bbtStart = nullptr;
  QPushButton* bbtStop = nullptr;
  QPushButton* bbtStartBMP = nullptr;
  QCheckBox* cbAllChars = nullptr;
  QPushButton* bbtHelp = nullptr;
  QPushButton* bbtClose = nullptr;
  TProgressBar* pbOper = nullptr;

 private:
  QWidget* CreateFontGroup(QWidget* parent);
  QWidget* CreateFontOptionsPanel(QWidget* parent);
  void CreateRightGroups(QWidget* parent);
  void CreateEffectsGroup(QWidget* parent);
  void CreateMetricsPage(QTabWidget* pages);
  void CreateFallbackPage(QTabWidget* pages);
  void CreateBackgroundGroup(QWidget* parent);
  void CreateCodeGroups(QWidget* parent);
  void CreateSaveOptions(QWidget* parent);
  void CreateButtons(QWidget* parent);
};

}  // namespace glyphory
