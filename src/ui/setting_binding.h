// The window's side of the settings rows: a row's control, found by its
// objectName, set from a stored value, read back for saving, and given the
// row's range.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "settings/settings_keys.h"

namespace glyphory {

// The control a row drives under `root`; null when the row names none.
[[nodiscard]] QWidget* BoundControl(const QWidget& root, const SettingKey& key);

// Shows a value in its control: a text in an edit or the font list, a number
// in a spin edit, track bar, list or radio group, a flag in a check box or
// group (or, on a push button, whether it is shown), a colour in a swatch.
void SetControlValue(QWidget& control, const SettingKey& key, const SettingValue& value);

// The value a control holds, as its row stores it.
[[nodiscard]] SettingValue ControlValue(const QWidget& control, const SettingKey& key);

// The text of a text control as a file-system name (UTF-8).
[[nodiscard]] std::string ControlFileText(const QWidget& control);

// Calls `changed` whenever the control's value changes, as long as `context`
// lives.
void OnControlChange(QWidget& control, QObject* context, const std::function<void()>& changed);

// Gives spin edits and track bars the range of a clamped row.
void ApplyControlRange(QWidget& control, const SettingKey& key);

}  // namespace glyphory
