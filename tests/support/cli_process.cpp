/*
 * Starts a program with posix_spawn, sending its stdout and stderr to one numbered file in a
 * scratch folder and giving it the test's environment minus the locale variables. Wait, WaitAtMost
 * and Kill each reap the child, set pid_ to -1 and read that file back into a ProcessEnd; the
 * destructor kills a child that was never waited for. BmpDefect checks a bitmap's header sizes
 * against its length, and ListFolder splits a folder's names into final and temporary ones by
 * IsTemporaryName.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "platform/file_output.h"
#include "test_support.h"

// The process's environment array, declared here for the loop that copies it.
extern char** environ;

namespace glyphory::test {

namespace {

// posix_spawn file actions, destroyed with the object.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// The test's environment without the variables that choose the language of
// messages, so that what a run says does not depend on who runs the tests; a
// test that wants a language sets them in the shell prefix.
std::vector<std::string> EnvironmentWithoutLocale() {
  std::vector<std::string> variables;
  // environ ends with a null pointer.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    // The name is the text before the first =, so LANG=C is dropped while LANGUAGE=x is kept.
    const std::string name = text.substr(0, text.find('='));
    if (name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG") {
      variables.push_back(text);
    }
  }
  return variables;
}

// Reads four bytes at at, least significant first: 36 00 00 00 gives 54; the caller must make sure
// at + 4 is within bytes.
std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                       const std::string& shellPrefix)
    : CliProcess(GLYPHORY_CLI_PATH, args, scratch, shellPrefix) {}

CliProcess::CliProcess(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch, const std::string& shellPrefix) {
  // Counts runs across the whole test program, so each process gets its own file: the second run
  // writes cli-output-2.txt.
  static int runs = 0;
  outputPath_ = (scratch / ("cli-output-" + std::to_string(++runs) + ".txt")).string();
  std::vector<std::string> argv{program};
  if (!shellPrefix.empty()) {
    // The shell runs the prefix, then exec replaces it with the program: the word after the script
    // becomes $0 and the rest $@, so the arguments appended below reach the program unchanged.
    argv = {"/bin/sh", "-c", shellPrefix + "; exec \"$0\" \"$@\"", program};
  }
  argv.insert(argv.end(), args.begin(), args.end());
  // posix_spawn needs null-terminated arrays of char*; they point into argv and environment, which
  // live until the call returns.
  std::vector<char*> pointers;
  for (auto& arg : argv) {
    pointers.push_back(arg.data());
  }
  pointers.push_back(nullptr);
  std::vector<std::string> environment = EnvironmentWithoutLocale();
  std::vector<char*> environmentPointers;
  for (auto& variable : environment) {
    environmentPointers.push_back(variable.data());
  }
  environmentPointers.push_back(nullptr);
  SpawnActions actions;
  // The actions run in the child in order: stdout is opened on the file, truncating any earlier
  // content, then stderr is made a copy of it.
  posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
  // posix_spawn does not search PATH, so program must be a path; a nonzero result is an error
  // number.
  if (posix_spawn(&pid_, argv[0].c_str(), actions.Get(), nullptr, pointers.data(), environmentPointers.data()) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
}

CliProcess::~CliProcess() {
  // pid_ is -1 after any wait, so only a child not yet reaped is killed.
  if (pid_ > 0) {
    (void)Kill();
  }
}

ProcessEnd CliProcess::Wait() {
  ProcessEnd end;
  int status = 0;
  struct rusage usage {};
  // A wait interrupted by a signal is retried.
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // Only Wait reports peak memory, taken from the child's resource usage.
  end.peakKib = usage.ru_maxrss;
  end.exited = WIFEXITED(status);
  // An exit gives its status, and a signal gives the signal number, e.g. 9 after Kill.
  end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  end.output = ReadFileBytes(outputPath_);
  return end;
}

ProcessEnd CliProcess::Kill() {
  ::kill(pid_, SIGKILL);
  return Wait();
}

ProcessEnd CliProcess::WaitAtMost(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child still runs.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      ProcessEnd end;
      pid_ = -1;
      end.exited = WIFEXITED(status);
      end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
      end.output = ReadFileBytes(outputPath_);
      return end;
    }
    ::usleep(10000);
  }
  // Past the deadline the child is killed and the result marked as timed out.
  ProcessEnd end = Kill();
  end.timedOut = true;
  return end;
}

void CliProcess::Signal(int signal) const { ::kill(pid_, signal); }

ProcessEnd RunCliToEnd(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  CliProcess process(args, scratch);
  return process.Wait();
}

std::string CliPath() { return GLYPHORY_CLI_PATH; }

ProcessEnd RunCli(const std::vector<std::string>& args) { return RunProgram(GLYPHORY_CLI_PATH, args); }

ProcessEnd RunProgram(const std::string& program, const std::vector<std::string>& args) {
  // The output file lies in scratch, and Wait reads it before scratch goes out of scope.
  const TempDir scratch;
  CliProcess process(program, args, scratch.Path());
  return process.Wait();
}

bool IsTemporaryName(const std::string& name) {
  // A temporary name starts with a dot and contains kTempFileMarker anywhere; an empty name is
  // never temporary.
  return !name.empty() && name[0] == '.' && name.find(kTempFileMarker) != std::string::npos;
}

std::string BmpDefect(const std::string& bytes) {
  // 54 bytes cover the file header and the information header read below.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    return "no bitmap header";
  }
  // The size stored at offset 2 must equal the file's length exactly.
  if (LittleEndian32(bytes, 2) != bytes.size()) {
    return "size in the header is " + std::to_string(LittleEndian32(bytes, 2)) + ", file has " +
           std::to_string(bytes.size());
  }
  const std::uint32_t width = LittleEndian32(bytes, 18);
  const std::uint32_t height = LittleEndian32(bytes, 22);
  const std::uint32_t bits = static_cast<unsigned char>(bytes[28]) | (static_cast<unsigned char>(bytes[29]) << 8);
  // Rows are padded to multiples of four bytes: width 10 at 24 bits gives 240 bits, rounded up to
  // 256, so 32 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  // The pixel data starts at the offset stored at 10, and all rows after it must fit in the file.
  if (LittleEndian32(bytes, 10) + stride * height > bytes.size()) {
    return "pixel rows cut short";
  }
  return {};
}

FolderContent ListFolder(const std::filesystem::path& folder) {
  FolderContent content;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    (IsTemporaryName(name) ? content.temporaries : content.finals).push_back(name);
  }
  return content;
}

}  // namespace glyphory::test
