// Running glyphory-cli as a child process that a test can wait for or kill,
// and checking the files it leaves in a folder.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace glyphory::test {

// How a child process ended.
struct ProcessEnd {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // exit status, or the signal number
  std::string output;   // stdout and stderr together
  bool timedOut = false;  // killed because it ran past its time
  long peakKib = 0;       // the most resident memory it had, in KiB (Wait only)
};

// glyphory-cli started with the arguments; output goes to a file in `scratch`.
class CliProcess {
 public:
  // With `shellPrefix`, a shell runs that text first (e.g. "ulimit -f 2")
  // and then the program in its place. The program's environment is the
  // test's without LC_ALL, LC_MESSAGES and LANG (a prefix may export them).
  CliProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch,
             const std::string& shellPrefix = "");
  // Another program (a copy of glyphory-cli under another name, say).
  CliProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& scratch,
             const std::string& shellPrefix = "");
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Waits for the end of the process.
  ProcessEnd Wait();
  // Sends SIGKILL (unless it ended already) and waits.
  ProcessEnd Kill();
  // Waits at most `limit`; then kills it and reports timedOut.
  ProcessEnd WaitAtMost(std::chrono::milliseconds limit);
  // Sends a signal.
  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  std::string outputPath_;
};

// Runs glyphory-cli to its end.
ProcessEnd RunCliToEnd(const std::vector<std::string>& args, const std::filesystem::path& scratch);

// Where the built glyphory-cli is.
std::string CliPath();

// Runs glyphory-cli (or another program) to its end, its output kept in a
// scratch folder of its own.
ProcessEnd RunCli(const std::vector<std::string>& args);
ProcessEnd RunProgram(const std::string& program, const std::vector<std::string>& args);

// Whether a name in an output folder is a temporary file of the file writer.
bool IsTemporaryName(const std::string& name);

// What a check of a written bitmap found; empty when the file is complete.
std::string BmpDefect(const std::string& bytes);

// The files of an output folder, by kind.
struct FolderContent {
  std::vector<std::string> finals;      // names a file is meant to have
  std::vector<std::string> temporaries;  // the writer's temporary files
};
FolderContent ListFolder(const std::filesystem::path& folder);

}  // namespace glyphory::test
