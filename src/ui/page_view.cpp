/*
 * Shows the atlas pages that the main window's current options would produce, in a tool window
 * beside it. Any change to a control that shapes a run restarts a single-shot settle timer, and
 * Compute then reads the options on the window's thread and packs the pages on the view's worker
 * thread. Each computation takes a new request number, and Receive accepts only a result that
 * still carries the latest one, so hiding the window or starting a newer computation drops older
 * results. TPageCanvas draws the chosen page at the zoom, and UpdateTexts fills the labels'
 * templates from the preview.
 */
#include "ui/page_view.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <vector>

#include "batch/code_step.h"
#include "batch/error_messages.h"
#include "batch/worker_pool.h"
#include "settings/language_table.h"
#include "settings/settings_keys.h"
#include "ui/form_placement.h"
#include "ui/image_button.h"
#include "ui/language_apply.h"
#include "ui/setting_binding.h"
#include "ui/text_codec.h"

namespace glyphory {

// The page drawn over light grey squares at the zoom, with a frame round
// each glyph rectangle.
class TPageCanvas : public QWidget {
 public:
  // The checker tile is built once per canvas and tiled by the brush in every paint.
  explicit TPageCanvas(QWidget* parent) : QWidget(parent), checker_(Checker()) {
    setObjectName("pbPageCanvas");
  }

  void Show(const QImage& page, std::vector<QRect> rectangles, int zoomPercent) {
    page_ = page;
    rectangles_ = std::move(rectangles);
    zoom_ = zoomPercent / 100.0;
    // The extra pixel fits the grey border, whose outline reaches one pixel past the scaled page's
    // right and bottom edges.
    resize(Scaled(page_.width()) + 1, Scaled(page_.height()) + 1);
    update();
  }

  [[nodiscard]] const QImage& Page() const { return page_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect page(0, 0, Scaled(page_.width()), Scaled(page_.height()));
    // Only the part of the dirty area that lies on the page gets the checker, so the space outside
    // the page is left to the scroll area's background.
    painter.fillRect(event->rect() & page, QBrush(checker_));
    // Smoothing only when shrinking: at 100 % and above, each page pixel stays a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1.0);
    painter.drawImage(page, page_);
    painter.setPen(QColor(0, 96, 255, 160));
    for (const QRect& r : rectangles_) {
      painter.drawRect(QRectF(r.x() * zoom_, r.y() * zoom_, r.width() * zoom_, r.height() * zoom_));
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(page);
  }

 private:
  static QPixmap Checker() {
    const int side = TPngButton::kCheckerSize;
    QPixmap tile(side * 2, side * 2);
    tile.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&tile);
    // The two darker squares go on one diagonal of the doubled tile, so tiling it gives an
    // alternating checkerboard of `side` squares.
    painter.fillRect(side, 0, side, side, QColor(0xCC, 0xCC, 0xCC));
    painter.fillRect(0, side, side, side, QColor(0xCC, 0xCC, 0xCC));
    return tile;
  }

  // Truncates: a 513-pixel page at 50 % is 256 pixels wide.
  [[nodiscard]] int Scaled(int length) const { return static_cast<int>(length * zoom_); }

  QPixmap checker_;
  QImage page_;
  std::vector<QRect> rectangles_;
  double zoom_ = 1.0;
};

namespace {

constexpr int kDesignWidth = 560;
constexpr int kDesignHeight = 640;
constexpr int kGapToMainWindow = 8;

// Plain text, so that language texts and error messages are never read as rich text.
QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QToolButton* NewArrow(QWidget* parent, const char* name, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  // Holding an arrow steps through pages repeatedly.
  button->setAutoRepeat(true);
  return button;
}

// The glyph rectangles of a page.
std::vector<QRect> RectanglesOf(const AtlasPreview& preview, int page) {
  std::vector<QRect> rectangles;
  for (const AtlasGlyph& g : preview.Rectangles(page)) {
    rectangles.emplace_back(g.x, g.y, g.width, g.height);
  }
  return rectangles;
}

// Where a frame of `outer` goes beside `main` on `side` (0 right, 1 left, 2
// below, 3 above).
QRect Beside(const QRect& main, QSize outer, int side) {
  switch (side) {
    case 0:
      // right() is the last pixel inside, so the +1 starts the gap just past the main window: left
      // 100 and width 865 put the frame at x = 973.
      return {QPoint(main.right() + 1 + kGapToMainWindow, main.top()), outer};
    case 1:
      return {QPoint(main.left() - kGapToMainWindow - outer.width(), main.top()), outer};
    case 2:
      return {QPoint(main.left(), main.bottom() + 1 + kGapToMainWindow), outer};
    default:
      return {QPoint(main.left(), main.top() - kGapToMainWindow - outer.height()), outer};
  }
}

}  // namespace

TfrmPageView::TfrmPageView(RunSource& source, QWidget& mainWindow)
    : QWidget(&mainWindow, Qt::Tool), source_(source), mainWindow_(mainWindow) {
  setObjectName("frmPageView");
  // Closing this tool window is left out of the program's decision to quit.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(kDesignWidth, kDesignHeight);
  CreateControls();
  // The built-in texts of the view's places; the language table replaces them.
  for (const LanguageRow& row : kExtensionLanguageRows) {
    const QString name = QString::fromLatin1(row.control);
    // A row naming the view itself applies to this window, not to a child.
    if (QWidget* control = name == objectName() ? this : findChild<QWidget*>(name)) {
      SetLanguageText(*control, row.property, FromCp1251(row.builtIn));
    }
  }
  settle_ = new QTimer(this);
  settle_->setObjectName("tmPageSettle");
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  // Created before FollowOptionControls connects anything, since OptionsChanged starts this timer.
  connect(settle_, &QTimer::timeout, this, &TfrmPageView::Compute);
  FollowOptionControls(mainWindow);
  mainWindow.installEventFilter(this);
  // With no preview yet, the labels show "-" for every figure.
  UpdateTexts();
}

TfrmPageView::~TfrmPageView() = default;

void TfrmPageView::CreateControls() {
  btPagePrev_ = NewArrow(this, "btPagePrev", Qt::LeftArrow);
  lbPageOf_ = NewLabel(this, "lbPageOf");
  btPageNext_ = NewArrow(this, "btPageNext", Qt::RightArrow);
  cbPageZoom_ = new QComboBox(this);
  cbPageZoom_->setObjectName("cbPageZoom");
  for (const int zoom : kZooms) {
    cbPageZoom_->addItem(QStringLiteral("%1 %").arg(zoom), zoom);
  }
  // Set before the zoom signal is connected below, so this first choice does not call ShowPage.
  cbPageZoom_->setCurrentIndex(kFirstZoomIndex);
  QLabel* zoomLabel = NewLabel(this, "lbPageZoom");
  zoomLabel->setBuddy(cbPageZoom_);
  lbPageFill_ = NewLabel(this, "lbPageFill");
  lbPageGlyphs_ = NewLabel(this, "lbPageGlyphs");
  lbPageFailed_ = NewLabel(this, "lbPageFailed");
  lbPageState_ = NewLabel(this, "lbPageState");
  lbPageNote_ = NewLabel(this, "lbPageNote");
  for (QLabel* label : {lbPageFailed_, lbPageState_, lbPageNote_}) {
    label->setWordWrap(true);
  }
  for (QLabel* label : {lbPageOf_, lbPageFill_, lbPageGlyphs_, lbPageFailed_, lbPageState_}) {
    // lbPageNote_ is left out: its text holds no placeholder to fill.
    label->installEventFilter(this);  // a new hint from the language table: the texts again
  }
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("sbPage");
  canvas_ = new TPageCanvas(scroll_);
  scroll_->setWidget(canvas_);

  auto* pages = new QHBoxLayout;
  pages->addWidget(btPagePrev_);
  pages->addWidget(lbPageOf_);
  pages->addWidget(btPageNext_);
  pages->addStretch(1);
  pages->addWidget(zoomLabel);
  pages->addWidget(cbPageZoom_);
  auto* figures = new QHBoxLayout;
  figures->addWidget(lbPageFill_);
  figures->addSpacing(16);
  figures->addWidget(lbPageGlyphs_);
  figures->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(pages);
  layout->addLayout(figures);
  layout->addWidget(lbPageFailed_);
  layout->addWidget(lbPageState_);
  layout->addWidget(lbPageNote_);
  layout->addWidget(scroll_, 1);

  connect(btPagePrev_, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(btPageNext_, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
  // A zoom change keeps the page; ShowPage reuses the canvas's image and only rescales it.
  connect(cbPageZoom_, &QComboBox::currentIndexChanged, this, [this] { ShowPage(page_); });
}

// Every control of the main window whose value shapes a run, the size's
// unit and the font file's switch.
void TfrmPageView::FollowOptionControls(QWidget& mainWindow) {
  const auto changed = [this] { OptionsChanged(); };
  for (const SettingKey& key : SettingKeys()) {
    // Controls whose keys are marked view-only are not followed, since they do not change what a
    // run produces.
    if (QWidget* control = BoundControl(mainWindow, key); control != nullptr && !key.viewOnly) {
      OnControlChange(*control, this, changed);
    }
  }
  for (const char* name : {"rgPxPT", "gbOtherFont"}) {
    if (auto* control = mainWindow.findChild<QWidget*>(QString::fromLatin1(name))) {
      OnControlChange(*control, this, changed);
    }
  }
}

void TfrmPageView::Open() {
  show();
  raise();
  // Opening computes at once, without waiting for the settle timer.
  Compute();
}

void TfrmPageView::OptionsChanged() {
  if (isVisible()) {
    // While hidden, changes start nothing; Open computes afresh when the view is shown again.
    settle_->start();  // restarts: the page follows the last of a quick series of changes
  }
}

void TfrmPageView::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    // Placed only on the first showing; afterwards the view stays wherever the user moved it.
    PlaceBesideMainWindow();
  }
  if (!visible) {
    settle_->stop();
    // Cancelling lets the worker's stop check end the packing, and the bumped request number below
    // keeps Receive from accepting a result that was already posted.
    thread_.Cancel();
    ++requested_;  // a result still on its way is dropped
    busy_ = false;
  }
  QWidget::setVisible(visible);
}

bool TfrmPageView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &mainWindow_ && event->type() == QEvent::Hide) {
    hide();  // the program's window is closing: its tool window goes with it
  } else if (watched != &mainWindow_ && event->type() == QEvent::DynamicPropertyChange) {
    UpdateTexts();
  }
  // The base filter is always called, so no event is consumed here.
  return QWidget::eventFilter(watched, event);
}

// Beside the main window on the first side where the whole frame lies on the
// screen; where none does, on the side with more room, narrowed to that room
// (but no narrower than kNarrowest) and kept on the screen, so that it covers
// as little of the main window as the screen allows.
void TfrmPageView::PlaceBesideMainWindow() {
  const QScreen* screen = mainWindow_.screen();
  if (screen == nullptr) {
    return;
  }
  // The frame may be some pixels wider and taller than estimated before the
  // window manager has framed the window: that much is kept free.
  constexpr int kFrameAllowance = 8;
  const QRect area = screen->availableGeometry().adjusted(0, 0, -kFrameAllowance, -kFrameAllowance);
  const QRect main = mainWindow_.frameGeometry();
  // The height is cut to leave room for two title bars on the screen.
  resize(width(), std::min(height(), area.height() - kTitleBarHeight * 2));
  const QSize outer = EstimatedOuterSize(size());
  for (int side = 0; side < 4; ++side) {
    if (const QRect frame = Beside(main, outer, side); area.contains(frame)) {
      move(frame.topLeft());
      return;
    }
  }
  const int right = area.right() - main.right() - kGapToMainWindow;
  const int left = main.left() - area.left() - kGapToMainWindow;
  const int room = std::max(right, left);
  // Shrinks the client width by the amount the estimated frame exceeds the room: a 576-pixel frame
  // with 400 pixels of room loses 176 pixels. When the room is under kNarrowest, the frame keeps
  // kNarrowest and FitInside pulls it onto the screen, over part of the main window.
  resize(size() - QSize(outer.width() - std::max(room, kNarrowest), 0));
  const QRect frame = Beside(main, EstimatedOuterSize(size()), right >= left ? 0 : 1);
  move(FitInside(frame, area).topLeft());
}

// Reads the options now, on this thread, and works the pages out on the
// view's thread; a computation under way is told to stop.
void TfrmPageView::Compute() {
  // Stops a pending settle, so a call from Open is not followed by a second, needless computation.
  settle_->stop();
  const std::uint64_t request = ++requested_;
  busy_ = true;
  UpdateTexts();
  LOGFONT record;
  RunOptions options;
  std::string codes;
  try {
    record = source_.FontRecord();
    options = source_.Options();
    codes = source_.CodesText();
  } catch (const std::exception& error) {
    // The failure is given the current request number, so Receive accepts it and shows the message
    // without calling the worker.
    Receive(request, nullptr, {}, FromCoreMessage(error.what()));
    return;
  }
  atlas_ = options.metrics.Active() && options.metrics.layout == GlyphLayout::Atlas;
  // The page is captured now, so the worker composes the page being viewed and not only the first
  // one.
  const int page = page_;
  // One core is left to the window, so that it answers while a large set is packed.
  const int threads = std::max(1, DefaultThreadCount() - 1);
  thread_.Submit([this, request, record, options, codes, page, threads](const std::function<bool()>& stopped) {
    std::shared_ptr<const AtlasPreview> preview;
    QImage image;
    QString error;
    try {
      std::unique_ptr<AtlasPreview> made = PreviewAtlas(record, options, codes, stopped, threads);
      image = ToQImage(*made->ComposePage(std::clamp(page, 0, made->PageCount() - 1)),
                       made->Alpha() == AlphaModel::Premultiplied);
      preview = std::move(made);
    } catch (const EPreviewStopped&) {
      // Nothing is posted: Receive would drop the result anyway.
      return;  // a newer request, or the window hidden
    } catch (const std::bad_alloc&) {
      error = QString::fromLatin1(kOutOfMemoryMessage);
    } catch (const std::exception& failure) {
      error = QString::fromStdString(LanguageErrorText(failure, options.messageTexts));
    }
    // Queued to this object's thread, so Receive and every widget call run on the window's thread.
    QMetaObject::invokeMethod(
        this, [this, request, preview, image, error] { Receive(request, preview, image, error); },
        Qt::QueuedConnection);
  });
}

void TfrmPageView::Receive(std::uint64_t request, std::shared_ptr<const AtlasPreview> preview,
                           const QImage& firstPage, const QString& error) {
  // Compute and hiding both bump requested_, so only the latest computation's result gets past
  // this check.
  if (request != requested_) {
    return;  // a newer computation is under way
  }
  busy_ = false;
  preview_ = std::move(preview);
  error_ = error;
  if (!preview_) {
    // An empty image shrinks the canvas to its border, and ShowPage then finds no page to reuse.
    canvas_->Show({}, {}, 100);
    UpdateTexts();
    return;
  }
  // The page count may have changed with the options, so the page kept from before is clamped to
  // the new pages.
  page_ = std::clamp(page_, 0, preview_->PageCount() - 1);
  ShowImage(firstPage);
}

void TfrmPageView::ShowPage(int page) {
  if (!preview_) {
    return;
  }
  page = std::clamp(page, 0, preview_->PageCount() - 1);
  // A null canvas image means nothing is shown yet, so the page is composed even when its number
  // is unchanged.
  const bool samePage = page == page_ && !canvas_->Page().isNull();
  page_ = page;
  ShowImage(samePage ? canvas_->Page()
                     : ToQImage(*preview_->ComposePage(page_), preview_->Alpha() == AlphaModel::Premultiplied));
}

void TfrmPageView::ShowImage(const QImage& page) {
  canvas_->Show(page, RectanglesOf(*preview_, page_), cbPageZoom_->currentData().toInt());
  UpdateTexts();
}

// The label's template, as the language table stores it in the hint property, with placeholders
// such as {page}.
QString TfrmPageView::Hinted(const QLabel* label) const { return label->property(kHintProperty).toString(); }

void TfrmPageView::UpdateTexts() {
  const bool shown = preview_ != nullptr;
  const int pages = shown ? preview_->PageCount() : 0;
  lbPageOf_->setText(Hinted(lbPageOf_)
                         .replace(QStringLiteral("{page}"), shown ? QString::number(page_ + 1) : QStringLiteral("-"))
                         .replace(QStringLiteral("{pages}"), shown ? QString::number(pages) : QStringLiteral("-")));
  lbPageFill_->setText(Hinted(lbPageFill_).replace(
      QStringLiteral("{fill}"), shown ? QString::number(preview_->Fill(page_) * 100, 'f', 1) : QStringLiteral("-")));
  lbPageGlyphs_->setText(Hinted(lbPageGlyphs_).replace(
      QStringLiteral("{glyphs}"),
      shown ? QString::number(preview_->Rectangles(page_).size()) : QStringLiteral("-")));
  const bool failed = shown && preview_->FailedCount() > 0;
  lbPageFailed_->setVisible(failed);
  if (failed) {
    lbPageFailed_->setText(Hinted(lbPageFailed_)
                               .replace(QStringLiteral("{failed}"), QString::number(preview_->FailedCount()))
                               .replace(QStringLiteral("{cause}"), FromCoreMessage(preview_->FirstFailure().c_str())));
  }
  // While busy, the label shows its own hint; otherwise it shows the last error, which is empty
  // after a success, and the next line then hides it.
  lbPageState_->setText(busy_ ? Hinted(lbPageState_) : error_);
  lbPageState_->setVisible(!lbPageState_->text().isEmpty());
  // The note is shown only when the options do not give an atlas layout.
  lbPageNote_->setVisible(!atlas_);
  btPagePrev_->setEnabled(shown && page_ > 0);
  btPageNext_->setEnabled(shown && page_ + 1 < pages);
}

}  // namespace glyphory
