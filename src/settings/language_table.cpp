#include "settings/language_table.h"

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
};

const std::array<LanguageRow, kExtensionRowCount> kExtensionLanguageRows = {{
    // "Без пустых"
    {"cbSkipMissing", "cbSkipMissing", LanguageProperty::Caption, "\xC1\xE5\xE7 \xEF\xF3\xF1\xF2\xFB\xF5"},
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
    // "Имя описания и страниц атласа (<имя>.fnt, <имя>_0.png); только с описанием. [metrics/Name], --fnt-name"
    {"edFntName", "edFntName", LanguageProperty::ToolTip, "\xC8\xEC\xFF \xEE\xEF\xE8\xF1\xE0\xED\xE8\xFF \xE8 \xF1\xF2\xF0\xE0\xED\xE8\xF6 \xE0\xF2\xEB\xE0\xF1\xE0 (<\xE8\xEC\xFF>.fnt, <\xE8\xEC\xFF>_0.png); \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC. [metrics/Name], --fnt-name"},
    // "Один файл на код или страницы атласа; только с описанием. [metrics/Layout], --layout"
    {"cbFntLayoutHint", "cbFntLayout", LanguageProperty::ToolTip, "\xCE\xE4\xE8\xED \xF4\xE0\xE9\xEB \xED\xE0 \xEA\xEE\xE4 \xE8\xEB\xE8 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC. [metrics/Layout], --layout"},
    // "Ширина страницы атласа; только для атласа. [metrics/PageWidth], --page-width"
    {"sedPageWidthHint", "sedPageWidth", LanguageProperty::ToolTip, "\xD8\xE8\xF0\xE8\xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0. [metrics/PageWidth], --page-width"},
    // "Высота страницы атласа; только для атласа. [metrics/PageHeight], --page-height"
    {"sedPageHeightHint", "sedPageHeight", LanguageProperty::ToolTip, "\xC2\xFB\xF1\xEE\xF2\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xFB \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0. [metrics/PageHeight], --page-height"},
    // "Пустые пиксели между глифами на странице атласа; только для атласа. [metrics/Padding], --padding"
    {"sedPaddingHint", "sedPadding", LanguageProperty::ToolTip, "\xCF\xF3\xF1\xF2\xFB\xE5 \xEF\xE8\xEA\xF1\xE5\xEB\xE8 \xEC\xE5\xE6\xE4\xF3 \xE3\xEB\xE8\xF4\xE0\xEC\xE8 \xED\xE0 \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE5 \xE0\xF2\xEB\xE0\xF1\xE0; \xF2\xEE\xEB\xFC\xEA\xEE \xE4\xEB\xFF \xE0\xF2\xEB\xE0\xF1\xE0. [metrics/Padding], --padding"},
    // "Пары кернинга в описании; только с описанием. [metrics/Kerning], --kerning"
    {"cbKerningHint", "cbKerning", LanguageProperty::ToolTip, "\xCF\xE0\xF0\xFB \xEA\xE5\xF0\xED\xE8\xED\xE3\xE0 \xE2 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE8; \xF2\xEE\xEB\xFC\xEA\xEE \xF1 \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\xEC. [metrics/Kerning], --kerning"},
    // "Число, прибавляемое к коду в именах PNG (0: имя - сам код). [save/NameNumberOffset], --offset"
    {"sedNameOffset", "sedNameOffset", LanguageProperty::ToolTip, "\xD7\xE8\xF1\xEB\xEE, \xEF\xF0\xE8\xE1\xE0\xE2\xEB\xFF\xE5\xEC\xEE\xE5 \xEA \xEA\xEE\xE4\xF3 \xE2 \xE8\xEC\xE5\xED\xE0\xF5 PNG (0: \xE8\xEC\xFF - \xF1\xE0\xEC \xEA\xEE\xE4). [save/NameNumberOffset], --offset"},
    // "Файлы BMP, чёрным по белому, по карте символов; описание и атлас пишет только Старт (PNG)."
    {"bbtStartBMPHint", "bbtStartBMP", LanguageProperty::ToolTip, "\xD4\xE0\xE9\xEB\xFB BMP, \xF7\xB8\xF0\xED\xFB\xEC \xEF\xEE \xE1\xE5\xEB\xEE\xEC\xF3, \xEF\xEE \xEA\xE0\xF0\xF2\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2; \xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xE8 \xE0\xF2\xEB\xE0\xF1 \xEF\xE8\xF8\xE5\xF2 \xF2\xEE\xEB\xFC\xEA\xEE \xD1\xF2\xE0\xF0\xF2 (PNG)."},
    // "Все символы шрифта, свёрнутые в диапазоны. --codes-from-face"
    {"btCodesFromFace", "btCodesFromFace", LanguageProperty::ToolTip, "\xC2\xF1\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xFB \xF8\xF0\xE8\xF4\xF2\xE0, \xF1\xE2\xB8\xF0\xED\xF3\xF2\xFB\xE5 \xE2 \xE4\xE8\xE0\xEF\xE0\xE7\xEE\xED\xFB. --codes-from-face"},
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

const std::array<LanguageRow, kMessageTextCount> kMessageTextRows = {{
    // "Файл "{path}" не содержит шрифта, которым можно рисовать; выбран шрифт из списка."
    {"MsgNoUsableFace", "", LanguageProperty::Caption, "\xD4\xE0\xE9\xEB \"{path}\" \xED\xE5 \xF1\xEE\xE4\xE5\xF0\xE6\xE8\xF2 \xF8\xF0\xE8\xF4\xF2\xE0, \xEA\xEE\xF2\xEE\xF0\xFB\xEC \xEC\xEE\xE6\xED\xEE \xF0\xE8\xF1\xEE\xE2\xE0\xF2\xFC; \xE2\xFB\xE1\xF0\xE0\xED \xF8\xF0\xE8\xF4\xF2 \xE8\xE7 \xF1\xEF\xE8\xF1\xEA\xE0."},
    // "Список кодов дал бы {count} кодов; в одном списке их не больше {max} - это всё пространство Юникода."
    {"MsgCodeListTooLong", "", LanguageProperty::Caption, "\xD1\xEF\xE8\xF1\xEE\xEA \xEA\xEE\xE4\xEE\xE2 \xE4\xE0\xEB \xE1\xFB {count} \xEA\xEE\xE4\xEE\xE2; \xE2 \xEE\xE4\xED\xEE\xEC \xF1\xEF\xE8\xF1\xEA\xE5 \xE8\xF5 \xED\xE5 \xE1\xEE\xEB\xFC\xF8\xE5 {max} - \xFD\xF2\xEE \xE2\xF1\xB8 \xEF\xF0\xEE\xF1\xF2\xF0\xE0\xED\xF1\xF2\xE2\xEE \xDE\xED\xE8\xEA\xEE\xE4\xE0."},
    // "В списке нет кодов для экспорта."
    {"MsgEmptyCodeList", "", LanguageProperty::Caption, "\xC2 \xF1\xEF\xE8\xF1\xEA\xE5 \xED\xE5\xF2 \xEA\xEE\xE4\xEE\xE2 \xE4\xEB\xFF \xFD\xEA\xF1\xEF\xEE\xF0\xF2\xE0."},
    // "В шрифте нет символов этого набора."
    {"MsgNoFaceCharacters", "", LanguageProperty::Caption, "\xC2 \xF8\xF0\xE8\xF4\xF2\xE5 \xED\xE5\xF2 \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2 \xFD\xF2\xEE\xE3\xEE \xED\xE0\xE1\xEE\xF0\xE0."},
}};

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
          table.ReadString(section, kRunOnDiskKey, kBuiltInRunEndTexts.onDisk)};
}

ExtensionTexts ReadExtensionTexts(const TIniStore& table, std::string_view section) {
  ExtensionTexts texts;
  for (std::size_t i = 0; i < kExtensionLanguageRows.size(); ++i) {
    texts[i] = table.ReadString(section, kExtensionLanguageRows[i].key, kExtensionLanguageRows[i].builtIn);
  }
  return texts;
}

PhaseTexts ReadPhaseTexts(const TIniStore& table, std::string_view section) {
  PhaseTexts texts;
  for (std::size_t i = 0; i < kPhaseTextRows.size(); ++i) {
    texts[i] = table.ReadString(section, kPhaseTextRows[i].key, kPhaseTextRows[i].builtIn);
  }
  return texts;
}

std::string ReadMessageText(const TIniStore& table, std::string_view section, MessageText message) {
  const LanguageRow& row = kMessageTextRows[static_cast<std::size_t>(message)];
  return table.ReadString(section, row.key, row.builtIn);
}

}  // namespace glyphory
