// A run host over plain values that records what a run tells its caller.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/run_host.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"
#include "settings/settings_keys.h"

namespace glyphory::test {

// Tests set the input fields, which the overrides hand to a run as its settings; the output fields
// collect every call the run makes back, for checking afterwards.
struct TestHost : RunHost {
  std::string codes = "65";
  LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, DEFAULT_CHARSET);
  GlyphOptions options;
  EncoderOptions encoder;
  bool noBitDepthItem = false;  // the window's bit-depth list has no item selected
  std::string folder;
  CodeKind kind = CodeKind::Byte;
  std::int32_t offset = 2048;
  std::string pngNameFormat = "%d";
  bool skipMissing = false;
  std::string nameFormat = "%0.4d";
  bool allChars = false;
  std::string charset = "DEFAULT_CHARSET";
  std::string charMapPath;
  MetricsOptions metrics;
  std::string codeFailedText = kBuiltInCodeFailed;
  std::optional<MessageTexts> messageTexts;

  std::vector<std::string> messages;
  std::vector<std::pair<std::string, std::string>> failures;
  std::vector<int> progress;
  // Stays -1 until a run sets a range, so a test can tell a range of 0 from no call at all.
  int progressMaximum = -1;
  // Counted apart so a test can check that every lock is matched by an unlock.
  int locks = 0;
  int unlocks = 0;
  // Runs inside each ProcessEvents, so a test can act in the middle of a run, as a user would
  // while events are pumped.
  std::function<void()> onProcessEvents;
  std::vector<RunPhase> phases;  // each phase reported, in order (repeats for page progress)

  std::string CodesText() override { return codes; }
  LOGFONT FontRecord() override { return record; }
  RunOptions Options() override {
    RunOptions o;
    o.glyph = options;
    o.encoder = encoder;
    // Zero replaces whatever encoder.bitDepth holds, standing for a list with nothing selected.
    if (noBitDepthItem) {
      o.encoder.bitDepth = 0;
    }
    o.kind = kind;
    o.folder = folder;
    o.nameOffset = offset;
    o.pngNameFormat = pngNameFormat;
    o.skipMissing = skipMissing;
    o.bmpNameFormat = nameFormat;
    o.allChars = allChars;
    o.charsetName = charset;
    o.charMapPath = charMapPath;
    o.metrics = metrics;
    // metrics.kind is overwritten with kind, so setting it directly has no effect and the two
    // always agree.
    o.metrics.kind = kind;
    o.codeFailedText = codeFailedText;
    o.messageTexts = messageTexts;
    return o;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ReportCodeFailure(const std::string& message, const std::string& cause) override {
    failures.emplace_back(message, cause);
  }
  void ProcessEvents() override {
    if (onProcessEvents) {
      onProcessEvents();
    }
  }
  void LockControls() override { ++locks; }
  void UnlockControls() override { ++unlocks; }
  void SetProgressRange(int maximum) override { progressMaximum = maximum; }
  void SetProgress(int position) override { progress.push_back(position); }
  // Only the order of phases is kept; the counts are dropped.
  void SetPhase(RunPhase phase, int /*done*/, int /*total*/) override { phases.push_back(phase); }
};

// Settings rows as the built-in defaults give them, with some values laid
// over them.
class SettingsOver final : public SettingLookup {
 public:
  std::map<SettingId, SettingValue> values;

  [[nodiscard]] SettingValue Value(SettingId id) const override {
    const auto given = values.find(id);
    // An override wins; any other id falls through to ReadSetting over a store opened with no
    // path, which gives the built-in row.
    return given != values.end() ? given->second : ReadSetting(TIniStore(""), SettingKeyOf(id), "/out");
  }
  [[nodiscard]] std::string FileText(SettingId id) const override { return Value(id).text; }
};

}  // namespace glyphory::test
