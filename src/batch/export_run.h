// The export's scheduler: the code list expanded and planned, every code
// handed to the per-code step and its value to the sinks, the reports, the
// progress and the stop checks kept in list order, and the atlas pages and
// the descriptor finished last. How the list is walked is the run's policy:
// the window's or the command line's.
#pragma once

#include <stdexcept>
#include <string>

#include "batch/export_mode.h"
#include "batch/run_host.h"
#include "batch/run_summary.h"

namespace glyphory {

// A code list that a planned run refuses before anything is written.
class EPlanError : public std::runtime_error {
 public:
  enum class Kind {
    Expansion,   // the list does not expand (the message is the expansion's, Windows-1251)
    NotANumber,  // an entry is no integer text (the conversion error, Windows-1251)
    Empty,       // the list expands to nothing
  };
  EPlanError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  [[nodiscard]] Kind WhatKind() const { return kind_; }

 private:
  Kind kind_;
};

struct RunPolicy {
  enum class Walk {
    // The window's run: StopRequested cleared at the start; the options read
    // again for every code, so a change between two codes is seen; the list
    // walked lazily on the calling thread (an entry that is no number ends
    // the run when it is reached, with the codes before it written); events
    // processed between codes; a glyph that cannot be built, and a failure
    // to finish the descriptor, thrown to the caller after the clean-up.
    // A run that writes a descriptor (TakesOptionsOnce) is walked as a
    // planned one instead, with these manners: its pages and descriptor must
    // describe one set of options, and its long finish must not hold the
    // window.
    Interactive,
    // The command line's run: every entry checked and named before anything
    // is written (EPlanError), the output folder made, the options read once,
    // codes drawn on `threads` workers and reported in list order; a glyph
    // that cannot be built ends the run as that code's failure, and a failure
    // to finish the descriptor is kept in the summary.
    Planned,
  };
  Walk walk = Walk::Interactive;
  // Workers drawing codes (planned runs) and writing atlas pages (both).
  // Whatever the walk, the calling thread lets the front end process its
  // events while it waits for workers, and the pages and descriptor are
  // finished on a thread of their own, so a window answers throughout.
  int threads = 1;

  [[nodiscard]] static RunPolicy Window();
  // `threads` 0: one per core.
  [[nodiscard]] static RunPolicy CommandLine(int threads);
};

// Whether a run of `mode` with `options` takes its options once, at its
// start, whatever its policy: a run that writes a descriptor.
[[nodiscard]] bool TakesOptionsOnce(ExportMode mode, const RunOptions& options);

// Runs an export. Locks the controls and unlocks them, and puts the progress
// back to 0, however it ends. Returns what it did; throws what the policy
// says, and for both policies EMetricsNameError for a descriptor name that
// is no file name (before anything is written) and EEmptyCodeList (window) for
// an empty list. The output folder is held for the whole run: a run into a
// folder that an export of another process holds throws EFolderBusy before
// anything is written (runs of this process never keep each other out).
RunSummary RunExport(RunSource& source, RunReports& reports, ExportMode mode, const RunPolicy& policy);

// The window's run.
RunSummary RunExport(RunHost& host, ExportMode mode);

}  // namespace glyphory
