/*
 * Connects the settings rows to the window's controls: a row names its control by objectName, and
 * each value is written, read, watched and bounded by trying the control's type with qobject_cast
 * in a fixed order. Text rows are converted by kind, to UTF-8 or Windows-1251. Number rows pass a
 * 32-bit number whose meaning depends on the control. A row whose control is missing, or whose
 * found control cannot show the value, ends in a std::logic_error.
 */
#include "ui/setting_binding.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/fallback_list.h"
#include "ui/font_list.h"
#include "ui/radio_group.h"
#include "ui/text_codec.h"

namespace glyphory {

namespace {

// The message names the row's section and key.
[[noreturn]] void Unbound(const SettingKey& key) {
  throw std::logic_error(std::string("no way to bind setting ") + key.section + "/" + key.key);
}

QString TextOf(const QWidget& control) {
  // The first cast that succeeds decides, so a control matching several of these types is read as
  // the earlier one.
  if (const auto* edit = qobject_cast<const TButtonEdit*>(&control)) {
    return edit->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
    return edit->text();
  }
  if (const auto* list = qobject_cast<const TFontListBox*>(&control)) {
    return list->FaceToStore();
  }
  if (const auto* fallbacks = qobject_cast<const TFallbackList*>(&control)) {
    return fallbacks->Text();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
    return combo->currentText();
  }
  // Any other control reads as an empty text; only setting a text throws.
  return {};
}

void SetText(QWidget& control, const SettingKey& key, const QString& text) {
  if (auto* edit = qobject_cast<TButtonEdit*>(&control)) {
    edit->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    edit->setText(text);
  } else if (auto* list = qobject_cast<TFontListBox*>(&control)) {
    list->SelectFace(text);
  } else if (auto* fallbacks = qobject_cast<TFallbackList*>(&control)) {
    fallbacks->SetText(text);
  } else {
    Unbound(key);
  }
}

std::int32_t NumberOf(const QWidget& control) {
  if (const auto* spin = qobject_cast<const QSpinBox*>(&control)) {
    return spin->value();
  }
  if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control)) {
    return slider->value();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
    // A combo box on a number row stores its index, not its text.
    return combo->currentIndex();
  }
  if (const auto* radio = qobject_cast<const TRadioGroup*>(&control)) {
    return radio->ItemIndex();
  }
  if (const auto* swatch = qobject_cast<const TColorSwatch*>(&control)) {
    // The colour is stored as its 32-bit value and cast back to TColor by SetNumber.
    return static_cast<std::int32_t>(swatch->SelectedColor());
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
    return check->isChecked() ? 1 : 0;
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
    return group->isChecked() ? 1 : 0;
  }
  return 0;
}

void SetNumber(QWidget& control, const SettingKey& key, std::int32_t n) {
  if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    spin->setValue(n);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(&control)) {
    slider->setValue(n);
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    combo->setCurrentIndex(n);
  } else if (auto* radio = qobject_cast<TRadioGroup*>(&control)) {
    radio->SetItemIndex(n);
  } else if (auto* swatch = qobject_cast<TColorSwatch*>(&control)) {
    swatch->SetSelectedColor(static_cast<TColor>(n));
  } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
    check->setChecked(n != 0);
  } else if (auto* group = qobject_cast<QGroupBox*>(&control); group != nullptr && group->isCheckable()) {
    group->setChecked(n != 0);
  } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
    button->setVisible(n != 0);
  } else {
    Unbound(key);
  }
}

}  // namespace

QWidget* BoundControl(const QWidget& root, const SettingKey& key) {
  // An empty control name marks a row without a control; a name that no descendant of root carries
  // throws.
  if (*key.control == '\0') {
    return nullptr;
  }
  auto* control = root.findChild<QWidget*>(QString::fromLatin1(key.control));
  if (control == nullptr) {
    Unbound(key);
  }
  return control;
}

void SetControlValue(QWidget& control, const SettingKey& key, const SettingValue& value) {
  // Utf8Text rows hold UTF-8 bytes, the other text kinds hold Windows-1251 bytes, and every other
  // kind holds the number.
  if (key.kind == SettingKind::Utf8Text) {
    SetText(control, key, QString::fromStdString(value.text));
  } else if (IsText(key.kind)) {
    SetText(control, key, FromCp1251(value.text));
  } else {
    SetNumber(control, key, value.number);
  }
}

SettingValue ControlValue(const QWidget& control, const SettingKey& key) {
  SettingValue value;
  if (key.kind == SettingKind::Utf8Text) {
    value.text = TextOf(control).toStdString();
  } else if (IsText(key.kind)) {
    value.text = ToCp1251(TextOf(control));
  } else {
    value.number = NumberOf(control);
  }
  return value;
}

// Unlike ControlValue this ignores the row's kind, and a control that is not a text control reads
// as an empty name.
std::string ControlFileText(const QWidget& control) { return TextOf(control).toStdString(); }

void OnControlChange(QWidget& control, QObject* context, const std::function<void()>& changed) {
  if (auto* edit = qobject_cast<TButtonEdit*>(&control)) {
    // A button edit is watched through its inner line edit.
    QObject::connect(edit->Edit(), &QLineEdit::textChanged, context, changed);
  } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    QObject::connect(edit, &QLineEdit::textChanged, context, changed);
  } else if (auto* list = qobject_cast<TFontListBox*>(&control)) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, context, changed);
  } else if (auto* fallbacks = qobject_cast<TFallbackList*>(&control)) {
    QObject::connect(fallbacks, &TFallbackList::changed, context, changed);
  } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    QObject::connect(spin, &QSpinBox::valueChanged, context, changed);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(&control)) {
    QObject::connect(slider, &QAbstractSlider::valueChanged, context, changed);
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
  } else if (auto* swatch = qobject_cast<TColorSwatch*>(&control)) {
    QObject::connect(swatch, &TColorSwatch::colorChanged, context, changed);
  } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
    QObject::connect(check, &QCheckBox::toggled, context, changed);
  } else if (auto* radio = qobject_cast<TRadioGroup*>(&control)) {
    // Each button of the group is watched, so one click that moves the choice can call changed
    // twice: once for the button turned off and once for the one turned on.
    for (QAbstractButton* item : radio->findChildren<QAbstractButton*>()) {
      QObject::connect(item, &QAbstractButton::toggled, context, changed);
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    // A control of any other type gets no connection and no exception.
    QObject::connect(group, &QGroupBox::toggled, context, changed);
  }
}

void ApplyControlRange(QWidget& control, const SettingKey& key) {
  // Other ranges leave the control's own range in place; only spin edits and track bars take one.
  if (key.range != SettingRange::Clamp) {
    return;
  }
  if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    spin->setRange(key.minimum, key.maximum);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(&control)) {
    slider->setRange(key.minimum, key.maximum);
  }
}

}  // namespace glyphory
