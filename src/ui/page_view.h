// The live atlas page view `frmPageView`: a tool window beside the main
// window that shows the atlas page an export with the window's current
// options would write, with its glyph rectangles, "page N of M", the page's
// fill and a zoom. The pages are worked out by the core (AtlasPreview) on a
// background thread, 300 ms after the last change of an option; a newer
// change stops the computation under way. The texts come from the language
// table through the main window (hints of the view's labels).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "batch/atlas_preview.h"
#include "batch/latest_request_thread.h"
#include "batch/run_host.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace glyphory {

class TPageCanvas;

class TfrmPageView : public QWidget {
 public:
  // How long after the last change of an option the page is worked out again.
  static constexpr int kSettleMs = 300;
  // The zoom list's items, in per cent, and the one chosen at first.
  static constexpr int kZooms[] = {25, 50, 100, 200};
  static constexpr int kFirstZoomIndex = 1;
  // Where the screen leaves no room beside the main window, the view is
  // narrowed to the room there is, but not below this outer width.
  static constexpr int kNarrowest = 320;

  // A tool window of `mainWindow` (which owns it) that reads the options from
  // `source` (the main window) and follows the changes of its option controls.
  TfrmPageView(RunSource& source, QWidget& mainWindow);
  ~TfrmPageView() override;
  TfrmPageView(const TfrmPageView&) = delete;
  TfrmPageView& operator=(const TfrmPageView&) = delete;

  // Shows the window (placed clear of the main window the first time) and
  // works the page out at once.
  void Open();
  // An option changed: while the window is shown, the page is worked out
  // again kSettleMs after the last such call.
  void OptionsChanged();
  // Shows page `page` (0-based, kept within the pages there are).
  void ShowPage(int page);

  [[nodiscard]] int Page() const { return page_; }
  // Whether a computation is asked for or under way.
  [[nodiscard]] bool Busy() const { return busy_; }
  // The pages shown; null before the first result or after an error.
  [[nodiscard]] const AtlasPreview* Preview() const { return preview_.get(); }

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void FollowOptionControls(QWidget& mainWindow);
  void PlaceBesideMainWindow();
  void Compute();
  void Receive(std::uint64_t request, std::shared_ptr<const AtlasPreview> preview, const QImage& firstPage,
               const QString& error);
  void ShowImage(const QImage& page);
  void UpdateTexts();
  [[nodiscard]] QString Hinted(const QLabel* label) const;

  RunSource& source_;
  QWidget& mainWindow_;
  bool placed_ = false;
  QTimer* settle_ = nullptr;
  QLabel* lbPageOf_ = nullptr;
  QLabel* lbPageFill_ = nullptr;
  QLabel* lbPageGlyphs_ = nullptr;
  QLabel* lbPageFailed_ = nullptr;
  QLabel* lbPageState_ = nullptr;
  QLabel* lbPageNote_ = nullptr;
  QToolButton* btPagePrev_ = nullptr;
  QToolButton* btPageNext_ = nullptr;
  QComboBox* cbPageZoom_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  TPageCanvas* canvas_ = nullptr;
  std::shared_ptr<const AtlasPreview> preview_;
  QString error_;      // why there is no preview (the last computation's error)
  bool atlas_ = true;  // the options of the last computation write atlas pages
  int page_ = 0;
  bool busy_ = false;
  std::uint64_t requested_ = 0;  // the newest computation asked for
  LatestRequestThread thread_;   // last: it ends before the members its tasks use
};

}  // namespace glyphory
