/*
 * Maps the program's exception types to a localised message and its placeholder values. Each
 * WordingOf overload picks a MessageText and fills named values from its error's accessors; the
 * std::exception overload tries the types in a fixed order by dynamic_cast. WordedMessage looks
 * the text up by enum index, converts it from CP1251 and fills the placeholders. LanguageErrorText
 * falls back to what() when there are no texts or no known type.
 */
#include "batch/error_messages.h"

#include "platform/code_page.h"

namespace glyphory {

namespace {

template <typename Error>
const Error* As(const std::exception& error) {
  // Null when the error is neither that type nor derived from it.
  return dynamic_cast<const Error*>(&error);
}

// The values as a display shows them: UTF-8 whatever the error kept.
std::vector<Placeholder> ShownValues(const std::vector<Placeholder>& values) {
  std::vector<Placeholder> shown;
  shown.reserve(values.size());
  for (const auto& [name, value] : values) {
    // Values go through MessageToUtf8 so they match the UTF-8 text they are put into.
    shown.emplace_back(name, MessageToUtf8(value));
  }
  return shown;
}

}  // namespace

ErrorWording WordingOf(const EFolderBusy& error) { return {MessageText::FolderBusy, {{"{folder}", error.Folder()}}}; }

ErrorWording WordingOf(const EMetricsNameError& error) {
  switch (error.WhatKind()) {
    case EMetricsNameError::Kind::NotPlain:
      return {MessageText::FntNameNotPlain, {{"{name}", error.Name()}}};
    case EMetricsNameError::Kind::TooLong:
      return {MessageText::FntNameTooLong,
              {{"{length}", std::to_string(error.Length())}, {"{max}", std::to_string(error.MaxLength())}}};
    case EMetricsNameError::Kind::NamesNotDescribable:
      // Breaks out so that NamesNotDescribable, and any kind the switch does not list, gets the
      // wording after the switch.
      break;
  }
  return {MessageText::PngNamesNotDescribable, {}};
}

ErrorWording WordingOf(const EKerningTooLarge& error) {
  // Any kind other than Pairs is worded as too many shapes.
  const MessageText message = error.WhatKind() == EKerningTooLarge::Kind::Pairs ? MessageText::KerningTooManyPairs
                                                                                 : MessageText::KerningTooManyShapes;
  return {message, {{"{max}", std::to_string(error.Limit())}}};
}

ErrorWording WordingOf(const EGlyphLargerThanPage& error) {
  return {MessageText::GlyphLargerThanPage,
          {{"{width}", std::to_string(error.Width())},
           {"{height}", std::to_string(error.Height())},
           {"{pagewidth}", std::to_string(error.PageWidth())},
           {"{pageheight}", std::to_string(error.PageHeight())}}};
}

ErrorWording WordingOf(const ENameFormatError& error) {
  return {MessageText::NameFormatInvalid, {{"{format}", error.Format()}}};
}

ErrorWording WordingOf(const EOutputNameError& error) {
  return {MessageText::NameOutsideFolder, {{"{format}", error.Format()}, {"{name}", error.Name()}}};
}

ErrorWording WordingOf(const ESequencesInAtlas& error) {
  return {MessageText::SequencesInAtlas, {{"{count}", std::to_string(error.Count())}}};
}

ErrorWording WordingOf(const EFieldOptionsError& error) {
  switch (error.WhatKind()) {
    case EFieldOptionsError::Kind::Spread:
      // The allowed bounds come from kMinFieldSpread and kMaxFieldSpread, with the rejected spread
      // beside them.
      return {MessageText::FieldSpread,
              {{"{min}", std::to_string(kMinFieldSpread)},
               {"{max}", std::to_string(kMaxFieldSpread)},
               {"{spread}", std::to_string(error.Spread())}}};
    case EFieldOptionsError::Kind::Monochrome:
      return {MessageText::FieldMonochrome, {}};
    case EFieldOptionsError::Kind::NotStraight:
      break;
  }
  return {MessageText::FieldNotStraight, {}};
}

ErrorWording WordingOf(const EColourGlyphOptionsError& error) {
  return {error.WhatKind() == EColourGlyphOptionsError::Kind::Field ? MessageText::ColourGlyphField
                                                                    : MessageText::ColourGlyphMonochrome,
          {}};
}

ErrorWording WordingOf(const EFallbackFaceError& error) {
  // Entry() fills {face} for a name that is not a face, and {path} otherwise.
  if (error.WhatKind() == EFallbackFaceError::Kind::NotAFace) {
    return {MessageText::FallbackNotAFace, {{"{face}", error.Entry()}}};
  }
  return {MessageText::FallbackNoUsableFace, {{"{path}", error.Entry()}}};
}

namespace {

// The wording of the first of the error types that `error` is, in order.
template <typename Error, typename... Others>
std::optional<ErrorWording> WordingOfFirst(const std::exception& error) {
  // The first listed type that matches wins, so a type that derives from a later one must come
  // before it.
  if (const auto* typed = As<Error>(error)) {
    return WordingOf(*typed);
  }
  if constexpr (sizeof...(Others) > 0) {
    return WordingOfFirst<Others...>(error);
  } else {
    return std::nullopt;
  }
}

}  // namespace

std::optional<ErrorWording> WordingOf(const std::exception& error) {
  return WordingOfFirst<EFolderBusy, EMetricsNameError, EKerningTooLarge, EGlyphLargerThanPage, ENameFormatError,
                        EOutputNameError, EFieldOptionsError, EColourGlyphOptionsError, EFallbackFaceError,
                        ESequencesInAtlas>(error);
}

std::optional<std::string> WordedMessage(const std::exception& error, const std::optional<MessageTexts>& texts) {
  if (!texts) {
    return std::nullopt;
  }
  const std::optional<ErrorWording> wording = WordingOf(error);
  if (!wording) {
    return std::nullopt;
  }
  // The enum's value indexes the texts directly, so MessageTexts must hold the texts in enum
  // order.
  const std::string& text = (*texts)[static_cast<std::size_t>(wording->message)];
  return FillPlaceholders(Cp1251ToUtf8(text), ShownValues(wording->values));
}

std::string LanguageErrorText(const std::exception& error, const std::optional<MessageTexts>& texts) {
  std::optional<std::string> worded = WordedMessage(error, texts);
  // Errors without a wording, or calls without texts, show what() converted with MessageToUtf8.
  return worded ? std::move(*worded) : MessageToUtf8(error.what());
}

}  // namespace glyphory
