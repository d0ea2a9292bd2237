// glyphory-cli: the export of the Glyphory window, without a display.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "batch/stop_flag.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "settings/file_locations.h"
#include "settings/ini_store.h"

namespace {

// The folder of the running program, followed by "/".
std::string ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    self = std::filesystem::absolute(argv0, error);
  }
  return self.parent_path().string() + "/";
}

// The first Ctrl-C (or SIGTERM) asks the run to stop after the files under
// way; a second one ends the program at once (a temporary file may stay
// behind then, never a half-written file under a final name).
extern "C" void OnInterrupt(int) {
  if (glyphory::StopRequested.exchange(true)) {
    ::_exit(glyphory::cli::kExitInterrupted);
  }
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  // A file-size limit makes the write fail with EFBIG, which the writer
  // reports for that file, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
  InstallSignalHandlers();
  // The window program beside this one decides where the files live: its
  // folder when portable, the XDG folders when installed.
  const glyphory::FileLocations files = glyphory::LocateFiles(
      ProgramFolder(argv[0]) + glyphory::kWindowProgramName, glyphory::CurrentXdgEnvironment());
  const std::vector<std::string> args(argv + 1, argv + argc);
  glyphory::cli::CliOptions options;
  try {
    options = glyphory::cli::ParseCommandLine(args, files);
    options.messageLocale = glyphory::cli::MessageLocale();
  } catch (const glyphory::cli::EUsageError& error) {
    std::cerr << error.what() << "\n";
    return glyphory::cli::kExitUsage;
  }
  return glyphory::cli::RunCommandLine(options, files, std::cout, std::cerr);
}
