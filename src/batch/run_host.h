// What an export asks of the front end that runs it, and what it tells it.
// A run takes its code list and font record once, and its options from a
// RunSource (the window answers from its controls at the moment asked, so a
// change between two codes is seen); it reports messages, failed codes,
// progress and the locking of the option controls to a RunReports. The
// window is both; the command line is a source over fixed values and reports
// to its terminal; tests use plain values.
#pragma once

#include <string>

#include "batch/run_options.h"
#include "platform/logfont.h"

namespace glyphory {

// What a run is doing: drawing its codes, then, when it writes a descriptor,
// packing the atlas, measuring the descriptor (kerning) and writing pages.
enum class RunPhase { Drawing, Packing, Describing, WritingPages };

class RunSource {
 public:
  virtual ~RunSource() = default;

  // Read once at the start of a run. The code list is Windows-1251 text.
  virtual std::string CodesText() = 0;
  virtual LOGFONT FontRecord() = 0;
  // The options as they are now: read once by a run that plans its codes
  // first, for every code by the window's run.
  virtual RunOptions Options() = 0;
};

class RunReports {
 public:
  virtual ~RunReports() = default;

  // A modal message (Windows-1251 text), e.g. a failed code-list expansion.
  virtual void ShowMessage(const std::string& text) = 0;
  // A code that failed: `message` is the per-code text (Windows-1251), `cause`
  // the error's message (UTF-8 when it names a path or is worded in the
  // language of the options' message texts, else Windows-1251).
  virtual void ReportCodeFailure(const std::string& message, const std::string& cause) = 0;
  virtual void ProcessEvents() = 0;
  virtual void LockControls() = 0;
  virtual void UnlockControls() = 0;
  // Progress over entries 0..maximum; Progress(0) also ends a run.
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgress(int position) = 0;
  // The phase a run that writes a descriptor has reached, with its progress:
  // `done` of `total` pages while writing pages, `total` 0 in the phases that
  // cannot count their steps, and in drawing, whose progress SetProgress
  // gives. Runs without a descriptor only draw, and report no phase.
  virtual void SetPhase(RunPhase /*phase*/, int /*done*/, int /*total*/) {}
};

// A front end that both answers and follows a run, as the window does.
class RunHost : public RunSource, public RunReports {};

}  // namespace glyphory
