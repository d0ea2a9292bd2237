#include "batch/code_list.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <variant>

#include "platform/int_text.h"

namespace glyphory {
namespace {

struct CodeRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// One item of the text: a single entry kept as typed, or a range.
using CodeItem = std::variant<std::string_view, CodeRange>;

bool IsItemSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The non-empty items of the text, in order.
std::vector<std::string_view> SplitItems(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos <= text.size(); ++pos) {
    if (pos == text.size() || IsItemSeparator(text[pos])) {
      if (pos > start) {
        items.push_back(text.substr(start, pos - start));
      }
      start = pos + 1;
    }
  }
  return items;
}

// A range item: start before the first "-", end up to the next "-" (anything
// after a second "-" is ignored). Nothing when either end does not convert.
std::optional<CodeRange> ParseRange(std::string_view item) {
  const std::size_t hyphen = item.find('-');
  const std::string_view startText = item.substr(0, hyphen);
  std::string_view endText = item.substr(hyphen + 1);
  endText = endText.substr(0, endText.find('-'));
  const auto first = TryStrToInt(startText);
  const auto last = TryStrToInt(endText);
  if (!first || !last) {
    return std::nullopt;
  }
  return CodeRange{*first, *last};
}

// Number of entries a range contributes (0 when reversed).
std::uint64_t RangeWidth(const CodeRange& range) {
  if (range.last < range.first) {
    return 0;
  }
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(range.last) - range.first) + 1;
}

// The items of a text and the number of entries they give, up to the first
// item that is not a range of two integer texts.
struct ScannedItems {
  std::vector<CodeItem> items;
  std::uint64_t total = 0;
  std::optional<std::string_view> badItem;
};

ScannedItems ScanItems(std::string_view text) {
  ScannedItems scanned;
  for (const std::string_view item : SplitItems(text)) {
    if (item.find('-') == std::string_view::npos) {
      scanned.items.emplace_back(item);
      ++scanned.total;
      continue;
    }
    const auto range = ParseRange(item);
    if (!range) {
      scanned.badItem = item;
      break;
    }
    scanned.items.emplace_back(*range);
    scanned.total += RangeWidth(*range);
  }
  return scanned;
}

// An item as a message shows it: control bytes as "?", and cut after a few
// dozen bytes.
std::string ShownItem(std::string_view item) {
  constexpr std::size_t kShownBytes = 40;
  std::string shown;
  for (const char c : item.substr(0, kShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return item.size() > kShownBytes ? shown + "..." : shown;
}

void AppendItem(const CodeItem& item, CodeList& list) {
  if (const auto* single = std::get_if<std::string_view>(&item)) {
    list.emplace_back(*single);
    return;
  }
  const auto& range = std::get<CodeRange>(item);
  for (std::int64_t code = range.first; code <= range.last; ++code) {
    list.push_back(IntToStr(code));
  }
}

}  // namespace

std::optional<CodeList> ParseCodeList(std::string_view text) {
  // First every item is checked and counted, so that a bad or oversized list
  // fails before anything is built.
  const ScannedItems scanned = ScanItems(text);
  if (scanned.badItem || scanned.total > kMaxCodeListEntries) {
    return std::nullopt;
  }
  CodeList list;
  list.reserve(static_cast<std::size_t>(scanned.total));
  for (const CodeItem& item : scanned.items) {
    AppendItem(item, list);
  }
  return list;
}

std::optional<std::uint64_t> CodeListSize(std::string_view text) {
  const ScannedItems scanned = ScanItems(text);
  if (scanned.badItem) {
    return std::nullopt;
  }
  return scanned.total;
}

std::string CodeListRefusal(std::string_view text) {
  const ScannedItems scanned = ScanItems(text);
  if (scanned.badItem) {
    std::string refusal(1, '\'');
    refusal += ShownItem(*scanned.badItem);
    return refusal + "' is not a range of two whole numbers";
  }
  if (scanned.total > kMaxCodeListEntries) {
    return "the code list would hold " + std::to_string(scanned.total) + " codes; one list holds at most " +
           std::to_string(kMaxCodeListEntries) + ", the whole Unicode code space";
  }
  return {};
}

std::optional<std::vector<std::int32_t>> SequenceCodes(std::string_view entry) {
  constexpr char kJoin = '+';
  if (entry.find(kJoin) == std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::int32_t> codes;
  for (std::size_t start = 0; start <= entry.size();) {
    const std::size_t end = std::min(entry.find(kJoin, start), entry.size());
    const std::string_view part = entry.substr(start, end - start);
    const std::optional<std::int32_t> code = part.empty() ? std::nullopt : TryStrToInt(part);
    if (!code) {
      return std::nullopt;
    }
    codes.push_back(*code);
    start = end + 1;
  }
  return codes;
}

std::string CodeEntry(char32_t code) {
  if (code <= 255) {
    return std::to_string(code);
  }
  std::string entry(1, '$');
  entry += IntToHex(code);
  return entry;
}

std::string SequenceEntry(const std::u32string& codePoints) {
  std::string entry;
  for (const char32_t c : codePoints) {
    if (!entry.empty()) {
      entry += '+';
    }
    entry += CodeEntry(c);
  }
  return entry;
}

CodeList ExpandCodes(std::string_view text, const ShowMessageFn& showMessage) {
  std::optional<CodeList> list;
  try {
    list = ParseCodeList(text);
  } catch (const std::bad_alloc&) {
    list.reset();
  }
  if (!list) {
    if (showMessage) {
      showMessage(kCodeListErrorMessage);
    }
    return {};
  }
  return std::move(*list);
}

}  // namespace glyphory
