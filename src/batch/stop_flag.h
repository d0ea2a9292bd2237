// The program's stop request: cleared when an export starts, set by Stop and
// Exit (or an interrupt of the command line), polled after every code and
// within the long steps that finish a run (kerning, packing, page writing).
#pragma once

#include <atomic>
#include <stdexcept>

namespace glyphory {

extern std::atomic<bool> StopRequested;

// Abandons a long step of a run that a stop request interrupted.
class ERunStopped : public std::runtime_error {
 public:
  ERunStopped() : std::runtime_error("Stopped.") {}
};

// Throws ERunStopped when a stop is requested.
void ThrowIfStopRequested();

}  // namespace glyphory
