#include "batch/export_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "batch/code_list.h"
#include "batch/code_step.h"
#include "batch/encoders.h"
#include "batch/export_code.h"
#include "batch/export_sinks.h"
#include "batch/fallback_faces.h"
#include "batch/glyph_pipeline.h"
#include "batch/output_folder.h"
#include "batch/run_font.h"
#include "batch/sequence_entries.h"
#include "batch/stop_flag.h"
#include "batch/worker_pool.h"
#include "platform/font_registry.h"
#include "platform/int_text.h"

namespace glyphory {

namespace {

// How long a thread waiting for workers lets pass before it lets the front
// end process its events again: well under what a user notices.
constexpr std::chrono::milliseconds kEventInterval{20};

// What the thread that finishes a run has reached, for the thread that
// reports it.
struct FinishProgress {
  std::atomic<RunPhase> phase{RunPhase::Describing};
  std::atomic<int> pages{0};
  std::atomic<int> pagesWritten{0};
};

// Puts the progress back to 0 and unlocks the controls however a run ends.
class RunCleanup {
 public:
  explicit RunCleanup(RunReports& reports) : reports_(reports) {}
  ~RunCleanup() {
    try {
      reports_.SetProgress(0);
      reports_.UnlockControls();
    } catch (...) {  // a clean-up never replaces the error that ended the run
    }
  }
  RunCleanup(const RunCleanup&) = delete;
  RunCleanup& operator=(const RunCleanup&) = delete;

 private:
  RunReports& reports_;
};

// One code of the run: its plan and, once drawn and taken by the sinks, its
// value.
struct Job {
  PlannedCode plan;
  CodeResult result;
  std::string bytes;      // its file's bytes, once encoded
  bool ready = false;     // drawn and encoded: it may be committed
  bool described = true;  // the descriptor (if any) lists the code
  bool done = false;
};

// What a run's codes go to: their files (unless the atlas holds them), the
// atlas and the descriptor.
class Sinks {
 public:
  Sinks(ExportMode mode, const MetricsOptions& metrics, AlphaModel alpha, std::uint8_t charset)
      : mode_(mode), files_(folder_), bytePoints_(CodePointsOfBytes(charset)) {
    if (mode == ExportMode::Png && metrics.Active()) {
      descriptor_.emplace(metrics);
      ids_ = metrics.ids;
      if (metrics.layout == GlyphLayout::Atlas) {
        atlas_.emplace(metrics, alpha);
      }
    }
  }

  [[nodiscard]] bool Describes() const { return descriptor_.has_value(); }

  // Opens the run's folder and holds it until the run ends, so that an
  // export of another process cannot mix its files with this one's (throws
  // EFolderBusy when one holds it already). Then takes the descriptor of an
  // earlier run away before any file of this one is written, so that no
  // descriptor in the folder ever describes images it was not written with
  // (this run writes its own last).
  void Begin(const std::string& folderText) {
    ExportFolder& folder = folder_.Open(folderText);
    if (descriptor_) {
      folder.Remove(descriptor_->FileName());
    }
  }

  // The bytes of a drawn code's own file (none in the atlas layout, where the
  // pages hold it); throws what encoding throws (that code fails).
  [[nodiscard]] std::string Encode(CodeResult& result, const RunOptions& options) const {
    return atlas_ ? std::string() : EncoderFor(mode_, options.encoder)->Encode(*result.image);
  }

  // Hands a drawn code to the sinks: its file written, or its ink kept for
  // the atlas, and its metrics for the descriptor; throws what they throw
  // (that code fails). False when the descriptor leaves the code out: it
  // names glyphs by their Unicode character and the code stands for none,
  // or the entry is an emoji sequence of several. Such a code keeps its own
  // file (files layout) and stays off the atlas pages, where nothing would
  // find it.
  bool Commit(const CodeResult& result, std::size_t entryIndex, const RunOptions& options, const std::string& bytes) {
    const bool described =
        descriptor_ && result.sequence.empty() && DescriptorNames(result.code, result.kind, ids_, bytePoints_);
    if (atlas_) {
      if (!described) {
        return false;
      }
      atlas_->Take(result, entryIndex);
    } else {
      files_.Write(result.name, bytes, options.folder);
    }
    if (described) {
      descriptor_->Take(result, entryIndex);
    }
    return described || !descriptor_;
  }

  // Writes the atlas pages and the descriptor of the glyphs taken into the
  // run's last folder; nothing when no glyph is described.
  void Finish(const LOGFONT& record, const RunOptions& options, int threads, RunSummary& summary,
              FinishProgress& progress) {
    const RunFont font(record, options.glyph);
    const auto encoder = EncoderFor(mode_, options.encoder);
    if (atlas_) {
      progress.phase = RunPhase::Packing;
      atlas_->Pack();
    }
    progress.phase = RunPhase::Describing;
    const FontMetrics metrics =
        descriptor_->Describe(font, options.glyph, atlas_ ? &*atlas_ : nullptr, encoder->Extension());
    if (metrics.chars.empty()) {
      return;
    }
    const std::string bytes = FormatDescriptor(descriptor_->Format(), metrics);  // refused forms fail before any page
    ExportFolder& folder = folder_.Open(options.folder);
    if (atlas_) {
      progress.pages = static_cast<int>(metrics.pages.size());
      progress.phase = RunPhase::WritingPages;
      atlas_->WritePages(*encoder, folder, threads, [&progress] { ++progress.pagesWritten; });
      summary.pages = metrics.pages;
    }
    folder.Write(descriptor_->FileName(), bytes);
    summary.descriptor = descriptor_->FileName();
  }

  [[nodiscard]] bool Packs() const { return atlas_.has_value(); }
  // Syncs the written files to disk and lets the folder go.
  void Close() { folder_.Close(); }
  [[nodiscard]] std::size_t FilesWritten() const { return files_.FilesWritten(); }

 private:
  ExportMode mode_;
  RunFolder folder_;
  FileSink files_;
  std::array<char32_t, 256> bytePoints_;  // the code points of the record's charset's bytes
  DescriptorIds ids_ = DescriptorIds::Unicode;
  std::optional<AtlasSink> atlas_;
  std::optional<DescriptorSink> descriptor_;
};

class Scheduler {
 public:
  Scheduler(RunSource& source, RunReports& reports, ExportMode mode, const RunPolicy& policy)
      : source_(source), reports_(reports), mode_(mode), policy_(policy) {}

  RunSummary Run();

 private:
  // Stops and joins a planned run's workers however the walk ends.
  class WorkersStop {
   public:
    explicit WorkersStop(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~WorkersStop() { scheduler_.StopWorkers(); }
    WorkersStop(const WorkersStop&) = delete;
    WorkersStop& operator=(const WorkersStop&) = delete;

   private:
    Scheduler& scheduler_;
  };

  // The window's manners: the stop cleared at the start, the list's
  // messages shown, a glyph that cannot be built and a failed finish thrown.
  [[nodiscard]] bool Window() const { return policy_.walk == RunPolicy::Walk::Interactive; }
  // The window's walk: codes planned and drawn one by one on this thread,
  // with the options as they are at each.
  [[nodiscard]] bool Lazy() const { return lazy_; }
  // The front end's options as this run's mode uses them.
  [[nodiscard]] RunOptions ReadOptions() { return OptionsForMode(mode_, source_.Options()); }
  CodeList Expand();
  void ResolveSequenceEntries(CodeList& entries);
  void PlanAll(const CodeList& entries);
  void StartWorkers();
  void StopWorkers();
  void Walk(const CodeList& entries);
  Job* Next(const CodeList& entries);
  Job* NextLazily(const CodeList& entries);
  Job* NextPlanned();
  void Reported(bool keepGoing);
  void Work();
  void Process(Job& job, const RunOptions& options);
  void CommitReady();
  void Commit(Job& job, const RunOptions& options, bool reached);
  bool Report(const Job& job, std::size_t entryCount);
  void Finish();
  void RunAside(const std::function<void()>& task, const FinishProgress* progress);
  void Follow(const FinishProgress* progress);

  RunSource& source_;
  RunReports& reports_;
  ExportMode mode_;
  RunPolicy policy_;
  bool lazy_ = false;
  LOGFONT record_{};
  // The fallback faces (their font files held for the run) and the faces
  // every code is drawn with.
  std::optional<FallbackFaces> fallbacks_;
  std::optional<RunFaces> faces_;
  std::vector<std::size_t> fromFallback_;  // written codes each fallback drew
  RunOptions first_;  // the options read at the start: all a planned run uses
  std::optional<Sinks> sinks_;
  RunSummary summary_;

  // The window's walk: the next entry of the list, and the code drawn last.
  std::size_t nextEntry_ = 0;
  Job current_;

  // The command line's walk: every job planned first, drawn by the workers
  // (or by the walk itself when none could be started). The workers take
  // jobs in list order and stay at most a window of jobs ahead of the
  // reports, so memory stays bounded however long the list.
  std::vector<Job> jobs_;
  std::optional<WorkerPool> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t written_ = 0;
  std::size_t skipped_ = 0;
  std::size_t undescribed_ = 0;
  std::size_t sequencesFilesOnly_ = 0;  // written sequences the descriptor leaves out
  std::size_t committed_ = 0;  // planned jobs handed to the sinks, in list order
  bool committing_ = false;    // a thread is handing ready jobs to the sinks
  bool ended_ = false;         // a committed job ended the run
  std::size_t nextJob_ = 0;
  std::size_t reported_ = 0;
  std::size_t window_ = 16;
  bool stopped_ = false;
  bool asideDone_ = false;  // the task run aside (RunAside) is done
};

// The list's emoji sequences that no face draws as one glyph fall apart into
// their codes; a descriptor with atlas pages refuses the ones that remain,
// before anything is written. A list without sequences stays as it is.
void Scheduler::ResolveSequenceEntries(CodeList& entries) {
  if (CountSequences(entries) == 0) {
    return;
  }
  entries = ResolveSequences(std::move(entries), mode_, first_.kind, *faces_);
  CheckSequencesLayout(entries, mode_, first_.metrics);
  summary_.entries = entries.size();
  reports_.SetProgressRange(static_cast<int>(entries.size()) - 1);
}

CodeList Scheduler::Expand() {
  if (Window()) {
    CodeList entries = ExpandCodes(source_.CodesText(), [&](const std::string& text) { reports_.ShowMessage(text); });
    if (entries.empty()) {
      throw EEmptyCodeList();
    }
    return entries;
  }
  std::string expansionError;
  CodeList entries = ExpandCodes(source_.CodesText(), [&](const std::string& text) { expansionError = text; });
  if (!expansionError.empty()) {
    throw EPlanError(EPlanError::Kind::Expansion, expansionError);
  }
  for (const auto& entry : entries) {
    if (!TryStrToInt(entry) && !SequenceCodes(entry)) {
      throw EPlanError(EPlanError::Kind::NotANumber, EConvertError::NotAnInteger(entry).what());
    }
  }
  if (entries.empty()) {
    throw EPlanError(EPlanError::Kind::Empty, "The code list holds no codes to export.");
  }
  return entries;
}

// Every drawn code with its file's name. A long list lets the front end
// process its events now and then.
void Scheduler::PlanAll(const CodeList& entries) {
  constexpr std::size_t kEntriesBetweenEvents = 4096;
  for (std::size_t i = 0; i < entries.size() && !StopRequested; ++i) {
    if (i % kEntriesBetweenEvents == kEntriesBetweenEvents - 1) {
      reports_.ProcessEvents();
    }
    std::optional<PlannedCode> plan = PlanCode(mode_, first_, i, entries[i]);
    if (plan) {
      Job job;
      job.plan = std::move(*plan);
      jobs_.push_back(std::move(job));
    } else if (LeftOutByMap(mode_, first_, entries[i])) {
      ++summary_.notInMap;
    }
  }
}

void Scheduler::StartWorkers() {
  workers_.emplace(policy_.threads, [this] { Work(); });
  const std::lock_guard lock(mutex_);
  window_ = std::max<std::size_t>(workers_->Size(), 1) * 8;
  changed_.notify_all();
}

void Scheduler::StopWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  if (workers_) {
    workers_->Join();
  }
}

// Draws and encodes a code, then hands it to the sinks in its turn: the
// command line's workers draw and encode side by side but commit in list
// order, so a code that shares its file with an earlier one wins, and no code
// after one that ended the run reaches the folder, whatever the threads.
void Scheduler::Process(Job& job, const RunOptions& options) {
  CodeResult& result = job.result;
  result = RenderCode(mode_, job.plan, options, *faces_);
  if (result.outcome == CodeOutcome::Written) {
    try {
      job.bytes = sinks_->Encode(result, options);
    } catch (const std::bad_alloc&) {
      result.Fail(kOutOfMemoryMessage);
    } catch (const std::exception& error) {
      result.Fail(error, options.messageTexts);
    }
  }
  if (Lazy()) {
    Commit(job, options, true);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    job.ready = true;
  }
  CommitReady();
}

// Commits the planned jobs that are ready, in list order, unless another
// thread is doing so already (it will reach them): no worker waits idle for
// an earlier code to be drawn.
void Scheduler::CommitReady() {
  std::unique_lock lock(mutex_);
  if (committing_) {
    return;
  }
  committing_ = true;
  while (committed_ < jobs_.size() && jobs_[committed_].ready) {
    Job& job = jobs_[committed_++];
    const bool reached = !ended_;
    lock.unlock();
    Commit(job, first_, reached);
    lock.lock();
  }
  committing_ = false;
}

// Hands a drawn code to the sinks (when the run has not ended before it) and
// counts it; `reached` false leaves it unwritten and uncounted.
void Scheduler::Commit(Job& job, const RunOptions& options, bool reached) {
  CodeResult& result = job.result;
  if (reached && result.outcome == CodeOutcome::Written) {
    try {
      job.described = sinks_->Commit(result, job.plan.entryIndex, options, job.bytes);
    } catch (const std::bad_alloc&) {
      result.Fail(kOutOfMemoryMessage);
    } catch (const std::exception& error) {
      result.Fail(error, options.messageTexts);
    }
  }
  result.image.reset();
  std::string().swap(job.bytes);
  {
    const std::lock_guard lock(mutex_);
    const bool written = reached && result.outcome == CodeOutcome::Written;
    // A code left off the atlas pages is in no file.
    written_ += written && (job.described || !sinks_->Packs()) ? 1 : 0;
    const bool undescribed = written && !job.described;
    (result.sequence.empty() ? undescribed_ : sequencesFilesOnly_) += undescribed ? 1 : 0;
    if (written && result.face > 0) {
      ++fromFallback_[result.face - 1];
    }
    skipped_ += reached && result.outcome == CodeOutcome::SkippedMissing ? 1 : 0;
    ended_ = ended_ || result.outcome == CodeOutcome::Fatal;
    job.done = true;
  }
  changed_.notify_all();
}

// Reports a finished code in list order, lets the front end process its
// events and checks the stop request; false ends the run.
bool Scheduler::Report(const Job& job, std::size_t entryCount) {
  const CodeResult& result = job.result;
  if (result.outcome == CodeOutcome::Fatal && Window()) {
    std::rethrow_exception(result.error);
  }
  if (result.outcome == CodeOutcome::Failed || result.outcome == CodeOutcome::Fatal) {
    const std::string line = result.sequence.empty()
                                 ? CodeFailureMessage(result.code, result.kind, first_.codeFailedText)
                                 : LabelFailureMessage(SequenceLabel(result.sequence), first_.codeFailedText);
    reports_.ReportCodeFailure(line, result.cause);
    ++summary_.failed;
  }
  if (result.outcome == CodeOutcome::Fatal) {
    return false;
  }
  reports_.ProcessEvents();
  if (StopRequested) {
    summary_.stopped = job.plan.entryIndex + 1 < entryCount;
    return false;
  }
  reports_.SetProgress(static_cast<int>(job.plan.entryIndex));
  return true;
}

// The one walk over the codes, whatever the policy: the next code in list
// order, drawn; its report; the stop.
void Scheduler::Walk(const CodeList& entries) {
  const WorkersStop stop(*this);
  if (!Lazy()) {
    StartWorkers();
  }
  for (Job* job = Next(entries); job != nullptr; job = Next(entries)) {
    const bool keepGoing = Report(*job, entries.size());
    Reported(keepGoing);
    if (!keepGoing) {
      break;
    }
  }
}

Job* Scheduler::Next(const CodeList& entries) { return Lazy() ? NextLazily(entries) : NextPlanned(); }

// The window's next code: the next drawable entry, planned and drawn here
// with the options as they are at that moment; entries that are skipped
// cost only their conversion.
Job* Scheduler::NextLazily(const CodeList& entries) {
  while (nextEntry_ < entries.size()) {
    const std::size_t i = nextEntry_++;
    const RunOptions options = ReadOptions();
    std::optional<PlannedCode> plan = PlanCode(mode_, options, i, entries[i]);
    if (!plan && LeftOutByMap(mode_, options, entries[i])) {
      ++summary_.notInMap;
    }
    if (plan) {
      ++summary_.codes;
      current_ = Job{};
      current_.plan = std::move(*plan);
      Process(current_, options);
      return &current_;
    }
  }
  return nullptr;
}

// The planned walk's next code: the next planned job, once a worker (or,
// without workers, this thread) has drawn it. While it waits, the front end
// processes its events.
Job* Scheduler::NextPlanned() {
  std::unique_lock lock(mutex_);
  if (reported_ >= jobs_.size()) {
    return nullptr;
  }
  Job& job = jobs_[reported_];
  if (workers_->Size() == 0) {
    lock.unlock();
    Process(job, first_);
    lock.lock();
  }
  while (!changed_.wait_for(lock, kEventInterval, [&] { return job.done; })) {
    lock.unlock();
    reports_.ProcessEvents();
    lock.lock();
  }
  return &job;
}

// Lets the workers move on past the job just reported, or stop.
void Scheduler::Reported(bool keepGoing) {
  if (Lazy()) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    ++reported_;
    stopped_ = stopped_ || !keepGoing;
  }
  changed_.notify_all();
}

void Scheduler::Work() {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopped_ || nextJob_ >= jobs_.size() || nextJob_ < reported_ + window_; });
      if (stopped_ || nextJob_ >= jobs_.size()) {
        return;
      }
      index = nextJob_++;
    }
    Process(jobs_[index], first_);
  }
}

// The atlas pages and the descriptor: with the options as they are at the
// end in the window's walk, as read at the start in the planned one.
void Scheduler::Finish() {
  const RunOptions options = Lazy() ? ReadOptions() : first_;
  try {
    FinishProgress progress;
    progress.phase = sinks_->Packs() ? RunPhase::Packing : RunPhase::Describing;
    RunAside([&] { sinks_->Finish(record_, options, policy_.threads, summary_, progress); }, &progress);
  } catch (const ERunStopped&) {
    summary_.stopped = true;  // whatever pages were written, no descriptor describes them
  } catch (const std::bad_alloc&) {
    if (Window()) {
      throw;
    }
    summary_.finishError = kOutOfMemoryMessage;
  } catch (const std::exception& error) {
    if (Window()) {
      throw;
    }
    summary_.finishError = FailureCause(error, options.messageTexts);
  }
  summary_.atlasPages = summary_.pages.size();
}

// Packing, kerning, page writing and the final sync of a large export take
// seconds: they run on a thread of their own while this one reports their
// phase (when `progress` is given) and lets the front end process its events
// (a Stop among them ends them at their next poll). Throws what `task` threw.
void Scheduler::RunAside(const std::function<void()>& task, const FinishProgress* progress) {
  {
    const std::lock_guard lock(mutex_);
    asideDone_ = false;
  }
  std::exception_ptr error;
  {
    const std::jthread aside([&] {
      try {
        task();
      } catch (...) {
        error = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      asideDone_ = true;
      changed_.notify_all();
    });
    Follow(progress);
  }
  if (error) {
    std::rethrow_exception(error);
  }
}

// Waits for the task run aside, reporting its phase and pages as they change
// and letting the front end process its events while it takes long.
void Scheduler::Follow(const FinishProgress* progress) {
  std::optional<RunPhase> shown;
  int shownPages = -1;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (progress != nullptr) {
      lock.unlock();
      const RunPhase phase = progress->phase;
      const int pages = progress->pagesWritten;
      if (phase != shown || pages != shownPages) {
        shown = phase;
        shownPages = pages;
        const bool counted = phase == RunPhase::WritingPages;
        reports_.SetPhase(phase, counted ? pages : 0, counted ? progress->pages.load() : 0);
      }
      lock.lock();
    }
    if (asideDone_) {
      return;  // the phase the task ended in was reported above, however quickly it came
    }
    if (!changed_.wait_for(lock, kEventInterval, [this] { return asideDone_; })) {
      lock.unlock();
      reports_.ProcessEvents();
      lock.lock();
    }
  }
}

RunSummary Scheduler::Run() {
  if (Window()) {
    StopRequested = false;
  }
  reports_.LockControls();
  const RunCleanup cleanup(reports_);
  CodeList entries = Expand();
  summary_.entries = entries.size();
  reports_.SetProgressRange(static_cast<int>(entries.size()) - 1);
  reports_.SetProgress(0);
  record_ = source_.FontRecord();
  // The face is looked up once here, before any worker starts: the font
  // configuration is read while the memory is the run's own, not by many
  // threads at once when it may be short (the reader does not survive that).
  // A face that cannot be had fails each code as before.
  try {
    (void)FontRegistry::Instance().Resolve(record_);
  } catch (const std::exception&) {
  }
  first_ = ReadOptions();
  CheckFieldOptions(first_.glyph);
  const MetricsOptions& metrics = first_.metrics;
  if (metrics.Active()) {
    CheckMetricsName(metrics.name);
    if (metrics.layout == GlyphLayout::Files) {
      CheckDescribedNameFormat(first_.pngNameFormat);
    }
  }
  fallbacks_.emplace(first_.fallbacks, record_);
  faces_.emplace(record_, fallbacks_->Records());
  fromFallback_.assign(first_.fallbacks.size(), 0);
  ResolveSequenceEntries(entries);
  sinks_.emplace(mode_, metrics, first_.glyph.alpha, record_.lfCharSet);
  lazy_ = Window() && !TakesOptionsOnce(mode_, first_);
  if (sinks_->Describes()) {
    reports_.SetPhase(RunPhase::Drawing, 0, 0);  // its progress is the codes', as ever
  }
  if (!Lazy()) {
    PlanAll(entries);
    if (StopRequested) {
      summary_.stopped = true;  // interrupted while planning: nothing is written
      return summary_;
    }
    summary_.codes = jobs_.size();
    EnsureOutputFolder(first_.folder);
  }
  sinks_->Begin(first_.folder);
  Walk(entries);
  summary_.written = written_;
  summary_.skippedMissing = skipped_;
  const std::vector<std::string> fallbackNames = fallbacks_ ? fallbacks_->Names() : std::vector<std::string>{};
  for (std::size_t i = 0; i < fallbackNames.size(); ++i) {
    summary_.fromFallback.emplace_back(fallbackNames[i], fromFallback_[i]);
  }
  summary_.undescribed = undescribed_;
  summary_.sequencesFilesOnly = sequencesFilesOnly_;
  summary_.atlas = sinks_->Packs();
  summary_.overwritten = summary_.atlas ? 0 : written_ - std::min(written_, sinks_->FilesWritten());
  if (sinks_->Describes()) {
    if (StopRequested) {
      summary_.stopped = true;  // even at the last code: the pages and descriptor are not written
    } else {
      Finish();
    }
  }
  RunAside([this] { sinks_->Close(); }, nullptr);
  return summary_;
}

}  // namespace

bool TakesOptionsOnce(ExportMode mode, const RunOptions& options) {
  return mode == ExportMode::Png && options.metrics.Active();
}

RunPolicy RunPolicy::Window() { return {Walk::Interactive, DefaultThreadCount()}; }

RunPolicy RunPolicy::CommandLine(int threads) {
  return {Walk::Planned, threads > 0 ? threads : DefaultThreadCount()};
}

RunSummary RunExport(RunSource& source, RunReports& reports, ExportMode mode, const RunPolicy& policy) {
  return Scheduler(source, reports, mode, policy).Run();
}

RunSummary RunExport(RunHost& host, ExportMode mode) { return RunExport(host, host, mode, RunPolicy::Window()); }

}  // namespace glyphory
