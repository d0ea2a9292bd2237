/*
 * Converts by way of UTF-8 std::string, using Qt's UTF-8 conversions on one side and the platform
 * code-page helpers on the other.
 */
#include "ui/text_codec.h"

#include "platform/code_page.h"

namespace glyphory {

QString FromCp1251(std::string_view text) { return QString::fromStdString(Cp1251ToUtf8(text)); }

std::string ToCp1251(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

QString FromCoreMessage(const char* message) { return QString::fromStdString(MessageToUtf8(message)); }

}  // namespace glyphory
