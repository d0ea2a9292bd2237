/*
 * The shared stop flag, and the check that throws once it is set.
 */
#include "batch/stop_flag.h"

namespace glyphory {

std::atomic<bool> StopRequested{false};

void ThrowIfStopRequested() {
  if (StopRequested) {
    throw ERunStopped();
  }
}

}  // namespace glyphory
