// The forms a BMFont descriptor can take; None writes no descriptor.
#pragma once

namespace glyphory {

enum class DescriptorFormat { None, Text, Xml, Binary, Json };

}  // namespace glyphory
