#include "ui/language_apply.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStringList>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QWidget>

#include "settings/settings_keys.h"
#include "ui/text_codec.h"

namespace glyphory {

namespace {

// The tab widget that shows `page` as one of its tabs, if any.
QTabWidget* TabWidgetOf(QWidget& page) {
  for (QWidget* ancestor = page.parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(ancestor)) {
      return tabs->indexOf(&page) >= 0 ? tabs : nullptr;
    }
  }
  return nullptr;
}

// A label placed by hand grows or shrinks with its text, so a longer
// translation is not cut off; a label in a layout keeps what the layout gives.
void FitToText(QLabel& label) {
  const QWidget* parent = label.parentWidget();
  const QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
  if (layout == nullptr || layout->indexOf(&label) < 0) {
    label.adjustSize();
  }
}

void SetCaption(QWidget& control, const QString& text) {
  if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    group->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(&control)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    FitToText(*label);
  } else if (QTabWidget* tabs = TabWidgetOf(control)) {
    tabs->setTabText(tabs->indexOf(&control), text);
  } else {
    control.setWindowTitle(text);
  }
}

// Where a control's value is kept and given on the command line, from its
// settings row: "\n[font/size], --size"; empty for a control without a row.
QString SettingPlaceOf(const QWidget& control) {
  const QString name = control.objectName();
  for (const SettingKey& key : SettingKeys()) {
    if (*key.control != '\0' && name == QLatin1String(key.control)) {
      QString place = QStringLiteral("\n[%1/%2]").arg(QLatin1String(key.section), QLatin1String(key.key));
      if (*key.option != '\0') {
        place += QStringLiteral(", ") + QLatin1String(key.option);
      }
      return place;
    }
  }
  return {};
}

// A list's items in order; a list with more items than texts keeps the
// rest as they are.
void SetItemTexts(QWidget& control, const QString& texts) {
  auto* list = qobject_cast<QComboBox*>(&control);
  if (list == nullptr) {
    return;
  }
  const QStringList items = texts.split(QLatin1Char(','));
  for (int i = 0; i < list->count() && i < items.size(); ++i) {
    list->setItemText(i, items[i].trimmed());
  }
}

}  // namespace

void SetLanguageText(QWidget& control, LanguageProperty property, const QString& text) {
  if (property == LanguageProperty::Hint) {
    control.setProperty(kHintProperty, text);
  } else if (property == LanguageProperty::ToolTip) {
    control.setToolTip(text + SettingPlaceOf(control));
  } else if (property == LanguageProperty::Items) {
    SetItemTexts(control, text);
  } else {
    SetCaption(control, text);
  }
}

namespace {

template <std::size_t N>
void ApplyRows(QWidget& window, const std::array<LanguageRow, N>& rows, const std::array<std::string, N>& texts) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LanguageRow& row = rows[i];
    if (auto* control = window.findChild<QWidget*>(row.control)) {
      SetLanguageText(*control, row.property, FromCp1251(texts[i]));
    }
  }
}

}  // namespace

void ApplyLanguageTexts(QWidget& window, const LanguageTexts& texts) { ApplyRows(window, kLanguageRows, texts); }

void ApplyExtensionTexts(QWidget& window, const ExtensionTexts& texts) {
  ApplyRows(window, kExtensionLanguageRows, texts);
}

void ApplyToolTipTexts(QWidget& window, const ToolTipTexts& texts) { ApplyRows(window, kToolTipRows, texts); }

}  // namespace glyphory
