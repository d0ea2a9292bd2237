#include "settings/language_table.h"

#include <algorithm>

#include "settings/ini_text.h"

namespace glyphory {

// The built-in texts are Windows-1251 bytes, written as escapes so that they
// are byte for byte what the window shows whatever the source encoding. Row 10
// begins with the Latin letter C, and rows 9 and 10 end with a blank: that is
// how the program has always shown them.
const std::array<LanguageRow, kLanguageRowCount> kLanguageRows = {{
    // 1: "Abc_Абё 123 (*:")"
    {"FontPrev", "lbFontPrev", LanguageProperty::Caption, "Abc_\xC0\xE1\xB8 123 (*:\")"},
    // 2: "Каталог для сохранения:"
    {"lbDir", "gbDir", LanguageProperty::Caption, "\xCA\xE0\xF2\xE0\xEB\xEE\xE3 \xE4\xEB\xFF \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF:"},
    // 3: "Шрифт:"
    {"gbFont", "gbFont", LanguageProperty::Caption, "\xD8\xF0\xE8\xF4\xF2:"},
    // 4: "Размер шрифта:"
    {"lbFontSize", "lbFontSize", LanguageProperty::Caption, "\xD0\xE0\xE7\xEC\xE5\xF0 \xF8\xF0\xE8\xF4\xF2\xE0:"},
    // 5: "Оконтовка:"
    {"gbEdging", "tsEdging", LanguageProperty::Caption, "\xCE\xEA\xEE\xED\xF2\xEE\xE2\xEA\xE0:"},
    // 6: "Фон:"
    {"gbBackground", "gbBackground", LanguageProperty::Caption, "\xD4\xEE\xED:"},
    // 7: "Старт"
    {"bbtStart", "bbtStart", LanguageProperty::Caption, "\xD1\xF2\xE0\xF0\xF2"},
    // 8: "Язык:"
    {"gbLang", "gbLang", LanguageProperty::Caption, "\xDF\xE7\xFB\xEA:"},
    // 9: "Коды: "
    {"lbCodes", "lbCodes", LanguageProperty::Caption, "\xCA\xEE\xE4\xFB: "},
    // 10: "Cимволы: "
    {"gbChars", "gbChars", LanguageProperty::Caption, "C\xE8\xEC\xE2\xEE\xEB\xFB: "},
    // 11: "Набор (кодировка):"
    {"lbCharset", "gbCharset", LanguageProperty::Caption, "\xCD\xE0\xE1\xEE\xF0 (\xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE0):"},
    // 12: "Полужирный"
    {"cbBold", "cbBold", LanguageProperty::Caption, "\xCF\xEE\xEB\xF3\xE6\xE8\xF0\xED\xFB\xE9"},
    // 13: "Курсив"
    {"cbItalic", "cbItalic", LanguageProperty::Caption, "\xCA\xF3\xF0\xF1\xE8\xE2"},
    // 14: "Предпросмотр"
    {"cbPreview", "gbPreview", LanguageProperty::Caption, "\xCF\xF0\xE5\xE4\xEF\xF0\xEE\xF1\xEC\xEE\xF2\xF0"},
    // 15: "Полупрозрачность"
    {"HalfTr", "gbFHalfTr", LanguageProperty::Caption, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 16: "Полупрозрачность"
    {"HalfTr", "gbEHalfTr", LanguageProperty::Caption, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 17: "Полупрозрачность"
    {"HalfTr", "gbBgHalfTr", LanguageProperty::Caption, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 18: "Полупрозрачность"
    {"HalfTr", "gbFHalfTr", LanguageProperty::Hint, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 19: "Полупрозрачность"
    {"HalfTr", "gbEHalfTr", LanguageProperty::Hint, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 20: "Полупрозрачность"
    {"HalfTr", "gbBgHalfTr", LanguageProperty::Hint, "\xCF\xEE\xEB\xF3\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC"},
    // 21: "Битность:"
    {"rgBit", "rgBit", LanguageProperty::Caption, "\xC1\xE8\xF2\xED\xEE\xF1\xF2\xFC:"},
    // 22: "Стоп"
    {"bbtStop", "bbtStop", LanguageProperty::Caption, "\xD1\xF2\xEE\xEF"},
    // 23: "Выход"
    {"bbtClose", "bbtClose", LanguageProperty::Caption, "\xC2\xFB\xF5\xEE\xE4"},
    // 24: "Справка"
    {"bbtHelp", "bbtHelp", LanguageProperty::Caption, "\xD1\xEF\xF0\xE0\xE2\xEA\xE0"},
    // 25: "Толщина:"
    {"lbTick", "lbTick", LanguageProperty::Caption, "\xD2\xEE\xEB\xF9\xE8\xED\xE0:"},
    // 26: "Цвет:"
    {"lbEdgColor", "lbEdgColor", LanguageProperty::Caption, "\xD6\xE2\xE5\xF2:"},
    // 27: "Цвет:"
    {"lbEdgColor", "lbFontColor", LanguageProperty::Caption, "\xD6\xE2\xE5\xF2:"},
    // 28: "Цвет:"
    {"lbEdgColor", "lbBGColor", LanguageProperty::Caption, "\xD6\xE2\xE5\xF2:"},
    // 29: "Другой шрифт:"
    {"gbOtherFont", "gbOtherFont", LanguageProperty::Caption, "\xC4\xF0\xF3\xE3\xEE\xE9 \xF8\xF0\xE8\xF4\xF2:"},
    // 30: "Эффекты:"
    {"gbEffects", "gbEffects", LanguageProperty::Caption, "\xDD\xF4\xF4\xE5\xEA\xF2\xFB:"},
    // 31: "Опции сохранения:"
    {"gbOptSave", "gbOptSave", LanguageProperty::Caption, "\xCE\xEF\xF6\xE8\xE8 \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF:"},
    // 32: "Степень сжатия:"
    {"lbLvlComp", "gbLvlComp", LanguageProperty::Caption, "\xD1\xF2\xE5\xEF\xE5\xED\xFC \xF1\xE6\xE0\xF2\xE8\xFF:"},
    // 33: "Фильтр:"
    {"gbFilter", "gbFilter", LanguageProperty::Caption, "\xD4\xE8\xEB\xFC\xF2\xF0:"},
    // 34: "Жесткость (%):"
    {"lbRigidity", "lbRigidity", LanguageProperty::Caption, "\xC6\xE5\xF1\xF2\xEA\xEE\xF1\xF2\xFC (%):"},
    // 35: "Сглаживание"
    {"cbHalfTrFont", "cbSmoothing", LanguageProperty::Caption, "\xD1\xE3\xEB\xE0\xE6\xE8\xE2\xE0\xED\xE8\xE5"},
    // 36: "Единица измерения:"
    {"rgPxPT", "rgPxPT", LanguageProperty::Caption, "\xC5\xE4\xE8\xED\xE8\xF6\xE0 \xE8\xE7\xEC\xE5\xF0\xE5\xED\xE8\xFF:"},
    // 37: "Старт (BMP)"
    {"bbtStartBMP", "bbtStartBMP", LanguageProperty::Caption, "\xD1\xF2\xE0\xF0\xF2 (BMP)"},
    // 38: "Все символы"
    {"cbAllChars", "cbAllChars", LanguageProperty::Caption, "\xC2\xF1\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xFB"},
}};

const char* const kBuiltInPreviewSample = "As_\xC1\xB8 32 (*)";
const char* const kDefaultLanguage = "\xF0\xF3\xF1\xF1\xEA\xE8\xE9";

// "Ошибка генерации символа "{char}"!"
const char* const kBuiltInCodeFailed =
    "\xCE\xF8\xE8\xE1\xEA\xE0 \xE3\xE5\xED\xE5\xF0\xE0\xF6\xE8\xE8 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \"{char}\"!";
const char* const kEnglishCodeFailed = "Error generating character \"{char}\"!";

const RunEndTexts kBuiltInRunEndTexts = {
    // "Готово: записано {written} в {folder}"
    "\xC3\xEE\xF2\xEE\xE2\xEE: \xE7\xE0\xEF\xE8\xF1\xE0\xED\xEE {written} \xE2 {folder}",
    // "Остановлено: записано {written} из {total}"
    "\xCE\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xEE: \xE7\xE0\xEF\xE8\xF1\xE0\xED\xEE {written} \xE8\xE7 {total}",
    // "ошибок: {failed}"
    "\xEE\xF8\xE8\xE1\xEE\xEA: {failed}",
    // "пропущено (нет глифа): {skipped}"
    "\xEF\xF0\xEE\xEF\xF3\xF9\xE5\xED\xEE (\xED\xE5\xF2 \xE3\xEB\xE8\xF4\xE0): {skipped}",
    // "без описания (нет символа Юникода): {undescribed}"
    "\xE1\xE5\xE7 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xFF (\xED\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \xDE\xED\xE8\xEA\xEE\xE4\xE0): {undescribed}",
    // "Готово: глифов {written} в {files} в {folder}"
    "\xC3\xEE\xF2\xEE\xE2\xEE: \xE3\xEB\xE8\xF4\xEE\xE2 {written} \xE2 {files} \xE2 {folder}",
    // "Остановлено: страницы не записаны (нарисовано глифов: {written} из {total})"
    "\xCE\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xEE: \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xED\xE5 \xE7\xE0\xEF\xE8\xF1\xE0\xED\xFB (\xED\xE0\xF0\xE8\xF1\xEE\xE2\xE0\xED\xEE \xE3\xEB\xE8\xF4\xEE\xE2: {written} \xE8\xE7 {total})",
    // "файлов в каталоге: {ondisk}"
    "\xF4\xE0\xE9\xEB\xEE\xE2 \xE2 \xEA\xE0\xF2\xE0\xEB\xEE\xE3\xE5: {ondisk}",
    // "не в карте символов (charsmod.ini): {notinmap}"
    "\xED\xE5 \xE2 \xEA\xE0\xF0\xF2\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2 (charsmod.ini): {notinmap}",
};

const std::array<LanguageRow, kExtensionRowCount> kExtensionLanguageRows = {{
    // "Только с глифом"
    {"cbSkipMissing", "cbSkipMissing", LanguageProperty::Caption, "\xD2\xEE\xEB\xFC\xEA\xEE \xF1 \xE3\xEB\xE8\xF4\xEE\xEC"},
    // "Коды из текстового файла..."
    {"btCodesFrom", "btCodesFrom", LanguageProperty::ToolTip, "\xCA\xEE\xE4\xFB \xE8\xE7 \xF2\xE5\xEA\xF1\xF2\xEE\xE2\xEE\xE3\xEE \xF4\xE0\xE9\xEB\xE0..."},
    // "Имя PNG:"
    {"gbPngName", "gbPngName", LanguageProperty::Caption, "\xC8\xEC\xFF PNG:"},
    // "Метрики"
    {"tsMetrics", "tsMetrics", LanguageProperty::Caption, "\xCC\xE5\xF2\xF0\xE8\xEA\xE8"},
    // "Описание:"
    {"lbFntFormat", "lbFntFormat", LanguageProperty::Caption, "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5:"},
    // "Вид:"
    {"lbFntLayout", "lbFntLayout", LanguageProperty::Caption, "\xC2\xE8\xE4:"},
    // "Страница:"
    {"lbPageSize", "lbPageSize", LanguageProperty::Caption, "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0:"},
    // "Отступ:"
    {"lbPadding", "lbPadding", LanguageProperty::Caption, "\xCE\xF2\xF1\xF2\xF3\xEF:"},
    // "Кернинг"
    {"cbKerning", "cbKerning", LanguageProperty::Caption, "\xCA\xE5\xF0\xED\xE8\xED\xE3"},
    // "Сжатие:"
    {"gbDeflate", "gbDeflate", LanguageProperty::Caption, "\xD1\xE6\xE0\xF2\xE8\xE5:"},
    // "Сжатие: zlib или libdeflate (быстрее при той же степени)"
    {"cbDeflate", "cbDeflate", LanguageProperty::ToolTip, "\xD1\xE6\xE0\xF2\xE8\xE5: zlib \xE8\xEB\xE8 libdeflate (\xE1\xFB\xF1\xF2\xF0\xE5\xE5 \xEF\xF0\xE8 \xF2\xEE\xE9 \xE6\xE5 \xF1\xF2\xE5\xEF\xE5\xED\xE8)"},
    // "Имя:"
    {"lbFntName", "lbFntName", LanguageProperty::Caption, "\xC8\xEC\xFF:"},
    // "Имя описания и страниц атласа (<имя>.fnt, <имя>_0.png); только с описанием."
    {"edFntName", "edFntName", LanguageProperty::ToolTip, "\xC8\xEC\xFF \xEE\xEF\xE8\xF1\xE0\xED\xE8\xFF \xE8 \xF1\xF2\xF0\xE0\xED\xE8\xF6 \xE0\xF2\xEB\xE0\xF1\xE0 (<\xE8\xEC\xFF>.fnt, <\xE8\xEC\xFF>_0.png); \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC."},
    // "Один файл на код или страницы атласа; только с описанием."
    {"cbFntLayoutHint", "cbFntLayout", LanguageProperty::ToolTip, "\xCE\xE4\xE8\xED \xF4\xE0\xE9\xEB \xED\xE0 \xEA\xEE\xE4 \xE8\xEB\xE8 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC."},
    // "Ширина страницы атласа; только для атласа."
    {"sedPageWidthHint", "sedPageWidth", LanguageProperty::ToolTip, "\xD8\xE8\xF0\xE8\xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0."},
    // "Высота страницы атласа; только для атласа."
    {"sedPageHeightHint", "sedPageHeight", LanguageProperty::ToolTip, "\xC2\xFB\xF1\xEE\xF2\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0."},
    // "Пустые пиксели между глифами на странице атласа; только для атласа."
    {"sedPaddingHint", "sedPadding", LanguageProperty::ToolTip, "\xCF\xF3\xF1\xF2\xFB\xE5 \xEF\xE8\xEA\xF1\xE5\xEB\xE8 \xEC\xE5\xE6\xE4\xF3 \xE3\xEB\xE8\xF4\xE0\xEC\xE8 \xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE5 \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0."},
    // "Пары кернинга в описании; только с описанием."
    {"cbKerningHint", "cbKerning", LanguageProperty::ToolTip, "\xCF\xE0\xF0\xFB \xEA\xE5\xF0\xED\xE8\xED\xE3\xE0 \xE2 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE8; \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC."},
    // "Число, прибавляемое к коду в именах PNG (0: имя - сам код)."
    {"sedNameOffset", "sedNameOffset", LanguageProperty::ToolTip, "\xD7\xE8\xF1\xEB\xEE, \xEF\xF0\xE8\xE1\xE0\xE2\xEB\xFF\xE5\xEC\xEE\xE5 \xEA \xEA\xEE\xE4\xF3 \xE2 \xE8\xEC\xE5\xED\xE0\xF5 PNG (0: \xE8\xEC\xFF - \xF1\xE0\xEC \xEA\xEE\xE4)."},
    // "Файлы BMP, чёрным по белому, по карте символов; описание и атлас пишет только Старт (PNG)."
    {"bbtStartBMPHint", "bbtStartBMP", LanguageProperty::ToolTip, "\xD4\xE0\xE9\xEB\xFB BMP, \xF7\xB8\xF0\xED\xFB\xEC \xEF\xEE \xE1\xE5\xEB\xEE\xEC\xF3, \xEF\xEE \xEA\xE0\xF0\xF2\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2; \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xE8 \xE0\xF2\xEB\xE0\xF1 \xEF\xE8\xF8\xE5\xF2 \xF2\xEE\xEB\xFC\xEA\xEE \xD1\xF2\xE0\xF0\xF2 (PNG)."},
    // "Все символы шрифта, свёрнутые в диапазоны. --codes-from-face"
    {"btCodesFromFace", "btCodesFromFace", LanguageProperty::ToolTip, "\xC2\xF1\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xFB \xF8\xF0\xE8\xF4\xF2\xE0, \xF1\xE2\xB8\xF0\xED\xF3\xF2\xFB\xE5 \xE2 \xE4\xE8\xE0\xEF\xE0\xE7\xEE\xED\xFB. --codes-from-face"},
    // "нет,текст,xml,двоичное,json"
    {"cbFntFormatItems", "cbFntFormat", LanguageProperty::Items, "\xED\xE5\xF2,\xF2\xE5\xEA\xF1\xF2,xml,\xE4\xE2\xEE\xE8\xF7\xED\xEE\xE5,json"},
    // "файлы,атлас"
    {"cbFntLayoutItems", "cbFntLayout", LanguageProperty::Items, "\xF4\xE0\xE9\xEB\xFB,\xE0\xF2\xEB\xE0\xF1"},
    // "Страница..."
    {"btPageView", "btPageView", LanguageProperty::Caption, "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0..."},
    // "Упакованная страница атласа при текущих настройках, как её запишет экспорт с видом «атлас»"
    {"btPageViewHint", "btPageView", LanguageProperty::ToolTip, "\xD3\xEF\xE0\xEA\xEE\xE2\xE0\xED\xED\xE0\xFF \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0 \xE0\xF2\xEB\xE0\xF1\xE0 \xEF\xF0\xE8 \xF2\xE5\xEA\xF3\xF9\xE8\xF5 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0\xF5, \xEA\xE0\xEA \xE5\xB8 \xE7\xE0\xEF\xE8\xF8\xE5\xF2 \xFD\xEA\xF1\xEF\xEE\xF0\xF2 \xF1 \xE2\xE8\xE4\xEE\xEC \xAB\xE0\xF2\xEB\xE0\xF1\xBB"},
    // "Страница атласа"
    {"frmPageView", "frmPageView", LanguageProperty::Caption, "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 \xE0\xF2\xEB\xE0\xF1\xE0"},
    // "Страница {page} из {pages}"
    {"lbPageOf", "lbPageOf", LanguageProperty::Hint, "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 {page} \xE8\xE7 {pages}"},
    // "Заполнение: {fill} %"
    {"lbPageFill", "lbPageFill", LanguageProperty::Hint, "\xC7\xE0\xEF\xEE\xEB\xED\xE5\xED\xE8\xE5: {fill} %"},
    // "Глифов на странице: {glyphs}"
    {"lbPageGlyphs", "lbPageGlyphs", LanguageProperty::Hint, "\xC3\xEB\xE8\xF4\xEE\xE2 \xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE5: {glyphs}"},
    // "Не вошли: {failed} ({cause})"
    {"lbPageFailed", "lbPageFailed", LanguageProperty::Hint, "\xCD\xE5 \xE2\xEE\xF8\xEB\xE8: {failed} ({cause})"},
    // "Упаковка..."
    {"lbPageBusy", "lbPageState", LanguageProperty::Hint, "\xD3\xEF\xE0\xEA\xEE\xE2\xEA\xE0..."},
    // "Масштаб:"
    {"lbPageZoom", "lbPageZoom", LanguageProperty::Caption, "\xCC\xE0\xF1\xF8\xF2\xE0\xE1:"},
    // "Предыдущая страница"
    {"btPagePrev", "btPagePrev", LanguageProperty::ToolTip, "\xCF\xF0\xE5\xE4\xFB\xE4\xF3\xF9\xE0\xFF \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0"},
    // "Следующая страница"
    {"btPageNext", "btPageNext", LanguageProperty::ToolTip, "\xD1\xEB\xE5\xE4\xF3\xFE\xF9\xE0\xFF \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0"},
    // "Так упакует страницы экспорт с описанием и видом «атлас»."
    {"lbPageNote", "lbPageNote", LanguageProperty::Caption, "\xD2\xE0\xEA \xF3\xEF\xE0\xEA\xF3\xE5\xF2 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xFD\xEA\xF1\xEF\xEE\xF0\xF2 \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC \xE8 \xE2\xE8\xE4\xEE\xEC \xAB\xE0\xF2\xEB\xE0\xF1\xBB."},
}};

const std::array<LanguageRow, kPhaseTextCount> kPhaseTextRows = {{
    // "Рисование глифов"
    {"PhaseDrawing", "pbOper", LanguageProperty::Caption, "\xD0\xE8\xF1\xEE\xE2\xE0\xED\xE8\xE5 \xE3\xEB\xE8\xF4\xEE\xE2"},
    // "Упаковка атласа"
    {"PhasePacking", "pbOper", LanguageProperty::Caption, "\xD3\xEF\xE0\xEA\xEE\xE2\xEA\xE0 \xE0\xF2\xEB\xE0\xF1\xE0"},
    // "Описание и кернинг"
    {"PhaseDescribing", "pbOper", LanguageProperty::Caption, "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xE8 \xEA\xE5\xF0\xED\xE8\xED\xE3"},
    // "Запись страниц"
    {"PhaseWritingPages", "pbOper", LanguageProperty::Caption, "\xC7\xE0\xEF\xE8\xF1\xFC \xF1\xF2\xF0\xE0\xED\xE8\xF6"},
}};

const std::array<LanguageRow, kToolTipCount> kToolTipRows = {{
    // "Установленные шрифты; выбранный рисует символы."
    {"FontListHint", "FontList", LanguageProperty::ToolTip, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xED\xFB\xE5 \xF8\xF0\xE8\xF4\xF2\xFB; \xE2\xFB\xE1\xF0\xE0\xED\xED\xFB\xE9 \xF0\xE8\xF1\xF3\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xFB."},
    // "Размер символа в единицах рядом (px или pt)."
    {"sedFontSizeHint", "sedFontSize", LanguageProperty::ToolTip, "\xD0\xE0\xE7\xEC\xE5\xF0 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \xE2 \xE5\xE4\xE8\xED\xE8\xF6\xE0\xF5 \xF0\xFF\xE4\xEE\xEC (px \xE8\xEB\xE8 pt)."},
    // "Единица размера: пиксели или пункты. --unit"
    {"rgPxPTHint", "rgPxPT", LanguageProperty::ToolTip, "\xC5\xE4\xE8\xED\xE8\xF6\xE0 \xF0\xE0\xE7\xEC\xE5\xF0\xE0: \xEF\xE8\xEA\xF1\xE5\xEB\xE8 \xE8\xEB\xE8 \xEF\xF3\xED\xEA\xF2\xFB. --unit"},
    // "Цвет символа."
    {"cedFontColHint", "cedFontCol", LanguageProperty::ToolTip, "\xD6\xE2\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xE0."},
    // "Курсивное начертание."
    {"cbItalicHint", "cbItalic", LanguageProperty::ToolTip, "\xCA\xF3\xF0\xF1\xE8\xE2\xED\xEE\xE5 \xED\xE0\xF7\xE5\xF0\xF2\xE0\xED\xE8\xE5."},
    // "Полужирное начертание."
    {"cbBoldHint", "cbBold", LanguageProperty::ToolTip, "\xCF\xEE\xEB\xF3\xE6\xE8\xF0\xED\xEE\xE5 \xED\xE0\xF7\xE5\xF0\xF2\xE0\xED\xE8\xE5."},
    // "Насколько затемняются оттенки сглаживания перед окраской в цвет символа (0..100)."
    {"seClTypeHint", "seClType", LanguageProperty::ToolTip, "\xCD\xE0\xF1\xEA\xEE\xEB\xFC\xEA\xEE \xE7\xE0\xF2\xE5\xEC\xED\xFF\xFE\xF2\xF1\xFF \xEE\xF2\xF2\xE5\xED\xEA\xE8 \xF1\xE3\xEB\xE0\xE6\xE8\xE2\xE0\xED\xE8\xFF \xEF\xE5\xF0\xE5\xE4 \xEE\xEA\xF0\xE0\xF1\xEA\xEE\xE9 \xE2 \xF6\xE2\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 (0..100)."},
    // "Прозрачность символа следует за оттенками сглаживания."
    {"cbSmoothingHint", "cbSmoothing", LanguageProperty::ToolTip, "\xCF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \xF1\xEB\xE5\xE4\xF3\xE5\xF2 \xE7\xE0 \xEE\xF2\xF2\xE5\xED\xEA\xE0\xEC\xE8 \xF1\xE3\xEB\xE0\xE6\xE8\xE2\xE0\xED\xE8\xFF."},
    // "Непрозрачность символа, 0 (прозрачный) .. 255."
    {"tbFHalfTrHint", "tbFHalfTr", LanguageProperty::ToolTip, "\xCD\xE5\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC \xF1\xE8\xEC\xE2\xEE\xEB\xE0, 0 (\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xFB\xE9) .. 255."},
    // "Брать шрифт из файла вместо списка."
    {"gbOtherFontHint", "gbOtherFont", LanguageProperty::ToolTip, "\xC1\xF0\xE0\xF2\xFC \xF8\xF0\xE8\xF4\xF2 \xE8\xE7 \xF4\xE0\xE9\xEB\xE0 \xE2\xEC\xE5\xF1\xF2\xEE \xF1\xEF\xE8\xF1\xEA\xE0."},
    // "Файл шрифта (.ttf, .otf, .ttc, .woff...)."
    {"edoFontHint", "edoFont", LanguageProperty::ToolTip, "\xD4\xE0\xE9\xEB \xF8\xF0\xE8\xF4\xF2\xE0 (.ttf, .otf, .ttc, .woff...)."},
    // "Показывать образец с текущими настройками."
    {"gbPreviewHint", "gbPreview", LanguageProperty::ToolTip, "\xCF\xEE\xEA\xE0\xE7\xFB\xE2\xE0\xF2\xFC \xEE\xE1\xF0\xE0\xE7\xE5\xF6 \xF1 \xF2\xE5\xEA\xF3\xF9\xE8\xEC\xE8 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0\xEC\xE8."},
    // "Образец с текущими настройками; щелчок рисует его заново."
    {"pngPreviewHint", "pngPreview", LanguageProperty::ToolTip, "\xCE\xE1\xF0\xE0\xE7\xE5\xF6 \xF1 \xF2\xE5\xEA\xF3\xF9\xE8\xEC\xE8 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0\xEC\xE8; \xF9\xE5\xEB\xF7\xEE\xEA \xF0\xE8\xF1\xF3\xE5\xF2 \xE5\xE3\xEE \xE7\xE0\xED\xEE\xE2\xEE."},
    // "Каталог, в который пишутся файлы."
    {"btedOutFolderHint", "btedOutFolder", LanguageProperty::ToolTip, "\xCA\xE0\xF2\xE0\xEB\xEE\xE3, \xE2 \xEA\xEE\xF2\xEE\xF0\xFB\xE9 \xEF\xE8\xF8\xF3\xF2\xF1\xFF \xF4\xE0\xE9\xEB\xFB."},
    // "Язык окна."
    {"cbLangHint", "cbLang", LanguageProperty::ToolTip, "\xDF\xE7\xFB\xEA \xEE\xEA\xED\xE0."},
    // "Толщина окантовки в пикселях (0: без окантовки)."
    {"sedOkontHint", "sedOkont", LanguageProperty::ToolTip, "\xD2\xEE\xEB\xF9\xE8\xED\xE0 \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8 \xE2 \xEF\xE8\xEA\xF1\xE5\xEB\xFF\xF5 (0: \xE1\xE5\xE7 \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8)."},
    // "Цвет окантовки."
    {"cedOkonColHint", "cedOkonCol", LanguageProperty::ToolTip, "\xD6\xE2\xE5\xF2 \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8."},
    // "Непрозрачность окантовки, 0..255."
    {"tbEHalfTrHint", "tbEHalfTr", LanguageProperty::ToolTip, "\xCD\xE5\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8, 0..255."},
    // "Описание BMFont рядом с картинками: нет, текст, XML, двоичное, JSON."
    {"cbFntFormatHint", "cbFntFormat", LanguageProperty::ToolTip, "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5 BMFont \xF0\xFF\xE4\xEE\xEC \xF1 \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE0\xEC\xE8: \xED\xE5\xF2, \xF2\xE5\xEA\xF1\xF2, XML, \xE4\xE2\xEE\xE8\xF7\xED\xEE\xE5, JSON."},
    // "Цвет фона."
    {"cedBackColHint", "cedBackCol", LanguageProperty::ToolTip, "\xD6\xE2\xE5\xF2 \xF4\xEE\xED\xE0."},
    // "Непрозрачность фона, 0..255."
    {"tbBgHalfTrHint", "tbBgHalfTr", LanguageProperty::ToolTip, "\xCD\xE5\xEF\xF0\xEE\xE7\xF0\xE0\xF7\xED\xEE\xF1\xF2\xFC \xF4\xEE\xED\xE0, 0..255."},
    // "Пропускать коды, глифа которых нет в шрифте (иначе рисуется знак отсутствующего глифа)."
    {"cbSkipMissingHint", "cbSkipMissing", LanguageProperty::ToolTip, "\xCF\xF0\xEE\xEF\xF3\xF1\xEA\xE0\xF2\xFC \xEA\xEE\xE4\xFB, \xE3\xEB\xE8\xF4\xE0 \xEA\xEE\xF2\xEE\xF0\xFB\xF5 \xED\xE5\xF2 \xE2 \xF8\xF0\xE8\xF4\xF2\xE5 (\xE8\xED\xE0\xF7\xE5 \xF0\xE8\xF1\xF3\xE5\xF2\xF1\xFF \xE7\xED\xE0\xEA \xEE\xF2\xF1\xF3\xF2\xF1\xF2\xE2\xF3\xFE\xF9\xE5\xE3\xEE \xE3\xEB\xE8\xF4\xE0)."},
    // "Список кодов: числа и диапазоны через запятую, $ - шестнадцатеричное (32-126,$410-$44F)."
    {"edCodesHint", "edCodes", LanguageProperty::ToolTip, "\xD1\xEF\xE8\xF1\xEE\xEA \xEA\xEE\xE4\xEE\xE2: \xF7\xE8\xF1\xEB\xE0 \xE8 \xE4\xE8\xE0\xEF\xE0\xE7\xEE\xED\xFB \xF7\xE5\xF0\xE5\xE7 \xE7\xE0\xEF\xFF\xF2\xF3\xFE, $ - \xF8\xE5\xF1\xF2\xED\xE0\xE4\xF6\xE0\xF2\xE5\xF0\xE8\xF7\xED\xEE\xE5 (32-126,$410-$44F)."},
    // "Набор символов: кодовая страница кодов-байтов или UNICODE (коды - кодовые точки)."
    {"cbCharsetHint", "cbCharset", LanguageProperty::ToolTip, "\xCD\xE0\xE1\xEE\xF0 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2: \xEA\xEE\xE4\xEE\xE2\xE0\xFF \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0 \xEA\xEE\xE4\xEE\xE2-\xE1\xE0\xE9\xF2\xEE\xE2 \xE8\xEB\xE8 UNICODE (\xEA\xEE\xE4\xFB - \xEA\xEE\xE4\xEE\xE2\xFB\xE5 \xF2\xEE\xF7\xEA\xE8)."},
    // "Фильтры строк PNG."
    {"cbFilterHint", "cbFilter", LanguageProperty::ToolTip, "\xD4\xE8\xEB\xFC\xF2\xF0\xFB \xF1\xF2\xF0\xEE\xEA PNG."},
    // "Бит на канал в файлах PNG."
    {"rgBitHint", "rgBit", LanguageProperty::ToolTip, "\xC1\xE8\xF2 \xED\xE0 \xEA\xE0\xED\xE0\xEB \xE2 \xF4\xE0\xE9\xEB\xE0\xF5 PNG."},
    // "Степень сжатия, 0..9."
    {"tbCompressHint", "tbCompress", LanguageProperty::ToolTip, "\xD1\xF2\xE5\xEF\xE5\xED\xFC \xF1\xE6\xE0\xF2\xE8\xFF, 0..9."},
    // "Записать файлы PNG (и описание, если оно выбрано)."
    {"bbtStartHint", "bbtStart", LanguageProperty::ToolTip, "\xC7\xE0\xEF\xE8\xF1\xE0\xF2\xFC \xF4\xE0\xE9\xEB\xFB PNG (\xE8 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5, \xE5\xF1\xEB\xE8 \xEE\xED\xEE \xE2\xFB\xE1\xF0\xE0\xED\xEE)."},
    // "Остановить запуск после текущего кода."
    {"bbtStopHint", "bbtStop", LanguageProperty::ToolTip, "\xCE\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC \xE7\xE0\xEF\xF3\xF1\xEA \xEF\xEE\xF1\xEB\xE5 \xF2\xE5\xEA\xF3\xF9\xE5\xE3\xEE \xEA\xEE\xE4\xE0."},
    // "BMP: писать все коды, а не только те, что есть в карте символов."
    {"cbAllCharsHint", "cbAllChars", LanguageProperty::ToolTip, "BMP: \xEF\xE8\xF1\xE0\xF2\xFC \xE2\xF1\xE5 \xEA\xEE\xE4\xFB, \xE0 \xED\xE5 \xF2\xEE\xEB\xFC\xEA\xEE \xF2\xE5, \xF7\xF2\xEE \xE5\xF1\xF2\xFC \xE2 \xEA\xE0\xF0\xF2\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2."},
    // "Формат имени PNG от кода плюс смещение: %d, %x, %X, %04X..."
    {"edPngNameFormatHint", "edPngNameFormat", LanguageProperty::ToolTip, "\xD4\xEE\xF0\xEC\xE0\xF2 \xE8\xEC\xE5\xED\xE8 PNG \xEE\xF2 \xEA\xEE\xE4\xE0 \xEF\xEB\xFE\xF1 \xF1\xEC\xE5\xF9\xE5\xED\xE8\xE5: %d, %x, %X, %04X..."},
    // "О программе и справка."
    {"bbtHelpHint", "bbtHelp", LanguageProperty::ToolTip, "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5 \xE8 \xF1\xEF\xF0\xE0\xE2\xEA\xE0."},
    // "Выход: запуск останавливается, настройки сохраняются."
    {"bbtCloseHint", "bbtClose", LanguageProperty::ToolTip, "\xC2\xFB\xF5\xEE\xE4: \xE7\xE0\xEF\xF3\xF1\xEA \xEE\xF1\xF2\xE0\xED\xE0\xE2\xEB\xE8\xE2\xE0\xE5\xF2\xF1\xFF, \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xF1\xEE\xF5\xF0\xE0\xED\xFF\xFE\xF2\xF1\xFF."},
    // "Текст предпросмотра; пусто - образец языка."
    {"edPreviewTextHint", "edPreviewText", LanguageProperty::ToolTip, "\xD2\xE5\xEA\xF1\xF2 \xEF\xF0\xE5\xE4\xEF\xF0\xEE\xF1\xEC\xEE\xF2\xF0\xE0; \xEF\xF3\xF1\xF2\xEE - \xEE\xE1\xF0\xE0\xE7\xE5\xF6 \xFF\xE7\xFB\xEA\xE0."},
    // "Масштаб, в котором показана страница."
    {"cbPageZoomHint", "cbPageZoom", LanguageProperty::ToolTip, "\xCC\xE0\xF1\xF8\xF2\xE0\xE1, \xE2 \xEA\xEE\xF2\xEE\xF0\xEE\xEC \xEF\xEE\xEA\xE0\xE7\xE0\xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0."},
}};

const std::array<LanguageRow, kMessageTextCount> kMessageTextRows = {{
    // "Файл "{path}" не содержит шрифта, которым можно рисовать; выбран шрифт из списка."
    {"MsgNoUsableFace", "", LanguageProperty::Caption, "\xD4\xE0\xE9\xEB \"{path}\" \xED\xE5 \xF1\xEE\xE4\xE5\xF0\xE6\xE8\xF2 \xF8\xF0\xE8\xF4\xF2\xE0, \xEA\xEE\xF2\xEE\xF0\xFB\xEC \xEC\xEE\xE6\xED\xEE \xF0\xE8\xF1\xEE\xE2\xE0\xF2\xFC; \xE2\xFB\xE1\xF0\xE0\xED \xF8\xF0\xE8\xF4\xF2 \xE8\xE7 \xF1\xEF\xE8\xF1\xEA\xE0."},
    // "Список кодов дал бы {count} кодов; в одном списке их не больше {max} - это всё пространство Юникода."
    {"MsgCodeListTooLong", "", LanguageProperty::Caption, "\xD1\xEF\xE8\xF1\xEE\xEA \xEA\xEE\xE4\xEE\xE2 \xE4\xE0\xEB \xE1\xFB {count} \xEA\xEE\xE4\xEE\xE2; \xE2 \xEE\xE4\xED\xEE\xEC \xF1\xEF\xE8\xF1\xEA\xE5 \xE8\xF5 \xED\xE5 \xE1\xEE\xEB\xFC\xF8\xE5 {max} - \xFD\xF2\xEE \xE2\xF1\xB8 \xEF\xF0\xEE\xF1\xF2\xF0\xE0\xED\xF1\xF2\xE2\xEE \xDE\xED\xE8\xEA\xEE\xE4\xE0."},
    // "В списке нет кодов для экспорта."
    {"MsgEmptyCodeList", "", LanguageProperty::Caption, "\xC2 \xF1\xEF\xE8\xF1\xEA\xE5 \xED\xE5\xF2 \xEA\xEE\xE4\xEE\xE2 \xE4\xEB\xFF \xFD\xEA\xF1\xEF\xEE\xF0\xF2\xE0."},
    // "В шрифте нет символов этого набора."
    {"MsgNoFaceCharacters", "", LanguageProperty::Caption, "\xC2 \xF8\xF0\xE8\xF4\xF2\xE5 \xED\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2 \xFD\xF2\xEE\xE3\xEE \xED\xE0\xE1\xEE\xF0\xE0."},
    // "В каталог "{folder}" уже пишет другой экспорт."
    {"MsgFolderBusy", "", LanguageProperty::Caption, "\xC2 \xEA\xE0\xF2\xE0\xEB\xEE\xE3 \"{folder}\" \xF3\xE6\xE5 \xEF\xE8\xF8\xE5\xF2 \xE4\xF0\xF3\xE3\xEE\xE9 \xFD\xEA\xF1\xEF\xEE\xF0\xF2."},
    // "Имя описания "{name}" - не простое имя файла (в нём не должно быть "/", двойной кавычки, управляющих символов и текста не в UTF-8)."
    {"MsgFntNameNotPlain", "", LanguageProperty::Caption, "\xC8\xEC\xFF \xEE\xEF\xE8\xF1\xE0\xED\xE8\xFF \"{name}\" - \xED\xE5 \xEF\xF0\xEE\xF1\xF2\xEE\xE5 \xE8\xEC\xFF \xF4\xE0\xE9\xEB\xE0 (\xE2 \xED\xB8\xEC \xED\xE5 \xE4\xEE\xEB\xE6\xED\xEE \xE1\xFB\xF2\xFC \"/\", \xE4\xE2\xEE\xE9\xED\xEE\xE9 \xEA\xE0\xE2\xFB\xF7\xEA\xE8, \xF3\xEF\xF0\xE0\xE2\xEB\xFF\xFE\xF9\xE8\xF5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2 \xE8 \xF2\xE5\xEA\xF1\xF2\xE0 \xED\xE5 \xE2 UTF-8)."},
    // "Имя описания длиной {length} байт: с самым длинным именем страницы оно превысит {max} байт, допустимых для имени файла."
    {"MsgFntNameTooLong", "", LanguageProperty::Caption, "\xC8\xEC\xFF \xEE\xEF\xE8\xF1\xE0\xED\xE8\xFF \xE4\xEB\xE8\xED\xEE\xE9 {length} \xE1\xE0\xE9\xF2: \xF1 \xF1\xE0\xEC\xFB\xEC \xE4\xEB\xE8\xED\xED\xFB\xEC \xE8\xEC\xE5\xED\xE5\xEC \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xEE\xED\xEE \xEF\xF0\xE5\xE2\xFB\xF1\xE8\xF2 {max} \xE1\xE0\xE9\xF2, \xE4\xEE\xEF\xF3\xF1\xF2\xE8\xEC\xFB\xF5 \xE4\xEB\xFF \xE8\xEC\xE5\xED\xE8 \xF4\xE0\xE9\xEB\xE0."},
    // "Формат имени PNG даёт имена файлов, которые описание не может содержать (в них не должно быть двойной кавычки, управляющих символов и текста не в UTF-8)."
    {"MsgPngNamesNotDescribable", "", LanguageProperty::Caption, "\xD4\xEE\xF0\xEC\xE0\xF2 \xE8\xEC\xE5\xED\xE8 PNG \xE4\xE0\xB8\xF2 \xE8\xEC\xE5\xED\xE0 \xF4\xE0\xE9\xEB\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xE5 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xED\xE5 \xEC\xEE\xE6\xE5\xF2 \xF1\xEE\xE4\xE5\xF0\xE6\xE0\xF2\xFC (\xE2 \xED\xE8\xF5 \xED\xE5 \xE4\xEE\xEB\xE6\xED\xEE \xE1\xFB\xF2\xFC \xE4\xE2\xEE\xE9\xED\xEE\xE9 \xEA\xE0\xE2\xFB\xF7\xEA\xE8, \xF3\xEF\xF0\xE0\xE2\xEB\xFF\xFE\xF9\xE8\xF5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2 \xE8 \xF2\xE5\xEA\xF1\xF2\xE0 \xED\xE5 \xE2 UTF-8)."},
    // "Кернинг этих кодов дал бы больше {max} пар; выключите кернинг (--no-kerning) или экспортируйте меньше кодов."
    {"MsgKerningTooManyPairs", "", LanguageProperty::Caption, "\xCA\xE5\xF0\xED\xE8\xED\xE3 \xFD\xF2\xE8\xF5 \xEA\xEE\xE4\xEE\xE2 \xE4\xE0\xEB \xE1\xFB \xE1\xEE\xEB\xFC\xF8\xE5 {max} \xEF\xE0\xF0; \xE2\xFB\xEA\xEB\xFE\xF7\xE8\xF2\xE5 \xEA\xE5\xF0\xED\xE8\xED\xE3 (--no-kerning) \xE8\xEB\xE8 \xFD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xF3\xE9\xF2\xE5 \xEC\xE5\xED\xFC\xF8\xE5 \xEA\xEE\xE4\xEE\xE2."},
    // "Для кернинга этих кодов пришлось бы сформировать больше {max} пар; выключите кернинг (--no-kerning) или экспортируйте меньше кодов."
    {"MsgKerningTooManyShapes", "", LanguageProperty::Caption, "\xC4\xEB\xFF \xEA\xE5\xF0\xED\xE8\xED\xE3\xE0 \xFD\xF2\xE8\xF5 \xEA\xEE\xE4\xEE\xE2 \xEF\xF0\xE8\xF8\xEB\xEE\xF1\xFC \xE1\xFB \xF1\xF4\xEE\xF0\xEC\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xE1\xEE\xEB\xFC\xF8\xE5 {max} \xEF\xE0\xF0; \xE2\xFB\xEA\xEB\xFE\xF7\xE8\xF2\xE5 \xEA\xE5\xF0\xED\xE8\xED\xE3 (--no-kerning) \xE8\xEB\xE8 \xFD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xF3\xE9\xF2\xE5 \xEC\xE5\xED\xFC\xF8\xE5 \xEA\xEE\xE4\xEE\xE2."},
    // "Глиф размером {width} x {height} пикселей больше страницы атласа {pagewidth} x {pageheight}."
    {"MsgGlyphLargerThanPage", "", LanguageProperty::Caption, "\xC3\xEB\xE8\xF4 \xF0\xE0\xE7\xEC\xE5\xF0\xEE\xEC {width} x {height} \xEF\xE8\xEA\xF1\xE5\xEB\xE5\xE9 \xE1\xEE\xEB\xFC\xF8\xE5 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0 {pagewidth} x {pageheight}."},
    // "Формат '{format}' неверен или не подходит к аргументу"
    {"MsgNameFormatInvalid", "", LanguageProperty::Caption, "\xD4\xEE\xF0\xEC\xE0\xF2 '{format}' \xED\xE5\xE2\xE5\xF0\xE5\xED \xE8\xEB\xE8 \xED\xE5 \xEF\xEE\xE4\xF5\xEE\xE4\xE8\xF2 \xEA \xE0\xF0\xE3\xF3\xEC\xE5\xED\xF2\xF3"},
    // "Формат имени '{format}' даёт '{name}' - это не имя файла внутри каталога для сохранения"
    {"MsgNameOutsideFolder", "", LanguageProperty::Caption, "\xD4\xEE\xF0\xEC\xE0\xF2 \xE8\xEC\xE5\xED\xE8 '{format}' \xE4\xE0\xB8\xF2 '{name}' - \xFD\xF2\xEE \xED\xE5 \xE8\xEC\xFF \xF4\xE0\xE9\xEB\xE0 \xE2\xED\xF3\xF2\xF0\xE8 \xEA\xE0\xF2\xE0\xEB\xEE\xE3\xE0 \xE4\xEB\xFF \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF"},
}};

namespace {

// Each row's key from `section`, with the row's built-in text as default.
template <std::size_t N>
std::array<std::string, N> ReadRowTexts(const TIniStore& table, std::string_view section,
                                        const std::array<LanguageRow, N>& rows) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) {
    texts[i] = table.ReadString(section, rows[i].key, rows[i].builtIn);
  }
  return texts;
}

}  // namespace

std::vector<std::string> LanguageNames(const TIniStore& table) { return table.ReadSections(); }

int FindLanguage(const std::vector<std::string>& names, std::string_view wanted) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameIniName(names[i], wanted)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string StoredLanguage(const TIniStore& settings) {
  return settings.ReadString(kLanguageSettingSection, kLanguageSettingKey, kDefaultLanguage);
}

LanguageTexts ReadLanguageTexts(const TIniStore& table, std::string_view section) {
  LanguageTexts texts;
  for (std::size_t i = 0; i < kLanguageRows.size(); ++i) {
    texts[i] = table.ReadString(section, kLanguageRows[i].key, kLanguageRows[i].builtIn);
  }
  return texts;
}

std::string ReadPreviewSample(const TIniStore& table, std::string_view section) {
  return table.ReadString(section, kPreviewSampleKey, kBuiltInPreviewSample);
}

std::string LocaleLanguage(std::string_view locale) {
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "C" || language == "POSIX" ? std::string() : std::string(language);
}

std::string LanguageForLocale(const TIniStore& table, std::string_view locale) {
  const std::string wanted = LocaleLanguage(locale);
  std::string english;
  for (const std::string& section : LanguageNames(table)) {
    const std::string language = table.ReadString(section, kLocaleLanguageKey, "");
    if (!wanted.empty() && SameIniName(language, wanted)) {
      return section;
    }
    if (english.empty() && SameIniName(language, "en")) {
      english = section;
    }
  }
  return english;
}

std::string ReadCodeFailedText(const TIniStore& table, std::string_view section) {
  return section.empty() ? kEnglishCodeFailed : table.ReadString(section, kCodeFailedKey, kBuiltInCodeFailed);
}

RunEndTexts ReadRunEndTexts(const TIniStore& table, std::string_view section) {
  return {table.ReadString(section, kRunDoneKey, kBuiltInRunEndTexts.done),
          table.ReadString(section, kRunStoppedKey, kBuiltInRunEndTexts.stopped),
          table.ReadString(section, kRunFailedKey, kBuiltInRunEndTexts.failed),
          table.ReadString(section, kRunSkippedKey, kBuiltInRunEndTexts.skipped),
          table.ReadString(section, kRunUndescribedKey, kBuiltInRunEndTexts.undescribed),
          table.ReadString(section, kRunAtlasDoneKey, kBuiltInRunEndTexts.atlasDone),
          table.ReadString(section, kRunAtlasStoppedKey, kBuiltInRunEndTexts.atlasStopped),
          table.ReadString(section, kRunOnDiskKey, kBuiltInRunEndTexts.onDisk),
          table.ReadString(section, kRunNotInMapKey, kBuiltInRunEndTexts.notInMap)};
}

ExtensionTexts ReadExtensionTexts(const TIniStore& table, std::string_view section) {
  return ReadRowTexts(table, section, kExtensionLanguageRows);
}

PhaseTexts ReadPhaseTexts(const TIniStore& table, std::string_view section) {
  return ReadRowTexts(table, section, kPhaseTextRows);
}

std::string ReadMessageText(const TIniStore& table, std::string_view section, MessageText message) {
  const LanguageRow& row = kMessageTextRows[static_cast<std::size_t>(message)];
  return table.ReadString(section, row.key, row.builtIn);
}

MessageTexts ReadMessageTexts(const TIniStore& table, std::string_view section) {
  return ReadRowTexts(table, section, kMessageTextRows);
}

std::string FillPlaceholders(std::string_view text, std::span<const Placeholder> values) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto placeholder = std::find_if(values.begin(), values.end(), [&](const Placeholder& value) {
      return text.substr(i, value.first.size()) == value.first;
    });
    if (placeholder == values.end()) {
      out += text[i++];
      continue;
    }
    out += placeholder->second;
    i += placeholder->first.size();
  }
  return out;
}

ToolTipTexts ReadToolTipTexts(const TIniStore& table, std::string_view section) {
  return ReadRowTexts(table, section, kToolTipRows);
}

}  // namespace glyphory
