#include "ui/readme_view.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

#include "ui/readme_text.h"

namespace glyphory {

namespace {

constexpr char16_t kNonBreakingHyphen = u'\u2011';

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// A block whose first line starts at the margin and whose wrapped lines
// start `indent` pixels in.
QTextBlockFormat HangingIndent(const QTextBlockFormat& base, int indent) {
  QTextBlockFormat format = base;
  format.setLeftMargin(indent);
  format.setTextIndent(-indent);
  return format;
}

}  // namespace

QString WithUnbreakableHyphens(QString text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar next = text[i + 1];
    if (text[i] == u'-' && (next.isLetterOrNumber() || next == u'-' || next == kNonBreakingHyphen)) {
      text[i] = kNonBreakingHyphen;
    }
  }
  return text;
}

TReadmeView::TReadmeView(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  // Prose wraps at the view's width, so no line needs scrolling sideways; a
  // word wider than the view is broken where it must be.
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TReadmeView::SetReadme(const QString& text) {
  clear();
  setPlainText(WithUnbreakableHyphens(text));
  FormatLines();
  moveCursor(QTextCursor::Start);
}

// Headings bold; a list item's wrapped lines under the item's text; an
// example in a fixed-pitch face, its wrapped lines a little further in than
// its first.
void TReadmeView::FormatLines() {
  const int itemIndent = QFontMetrics(font()).horizontalAdvance(QStringLiteral("- "));
  const QFont fixedPitch = FixedPitchFont();
  const int exampleIndent = QFontMetrics(fixedPitch).horizontalAdvance(QStringLiteral("    "));
  QTextCursor cursor(document());
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat characters;
    switch (KindOfReadmeLine(block.text())) {
      case ReadmeLine::Heading:
        characters.setFontWeight(QFont::Bold);
        break;
      case ReadmeLine::Item:
        cursor.setBlockFormat(HangingIndent(block.blockFormat(), itemIndent));
        break;
      case ReadmeLine::Example:
        cursor.setBlockFormat(HangingIndent(block.blockFormat(), exampleIndent));
        characters.setFontFamilies(QStringList{fixedPitch.family()});
        characters.setFontFixedPitch(true);
        break;
      case ReadmeLine::Paragraph:
        break;
    }
    cursor.mergeCharFormat(characters);
  }
}

QMimeData* TReadmeView::createMimeDataFromSelection() const {
  auto data = std::make_unique<QMimeData>();
  data->setText(textCursor().selection().toPlainText().replace(kNonBreakingHyphen, u'-'));
  return data.release();  // the caller owns it, as the toolkit asks
}

}  // namespace glyphory
