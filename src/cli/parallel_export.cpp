/*
 * PlanJobs turns the host's code list into one Job per selected code, holding its output name and
 * the earlier job that writes the same path. Run starts up to the asked number of workers, which
 * take jobs in list order but only within a window ahead of the last reported job. Meanwhile the
 * calling thread reports each job in list order once it is done. Process renders, waits for the
 * same-path predecessor, then writes, and stores any failure in the job instead of throwing.
 * mutex_ guards the counters, stopped_ and the done flags.
 */
#include "cli/parallel_export.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <thread>

#include "batch/code_list.h"
#include "batch/export_code.h"
#include "batch/stop_flag.h"
#include "platform/int_text.h"
#include "cli/cli_options.h"
#include "platform/code_page.h"

namespace glyphory::cli {

namespace {

// Records a job's failure without ever throwing: out of memory, storing the
// message may fail too, and then a short one that needs no memory is kept.
void Fail(Job& job, const char* message) noexcept {
  try {
    job.error = message;
  } catch (...) {
    job.error.assign("out of memory");  // fits the string's own buffer
  }
}

}  // namespace

std::vector<Job> PlanJobs(RunSource& host, ExportMode mode) {
  std::string expansionError;
  // A problem ExpandCodes reports through the callback is kept, and a later report replaces an
  // earlier one.
  const CodeList entries = ExpandCodes(host.CodesText(), [&](const std::string& text) { expansionError = text; });
  if (!expansionError.empty()) {
    throw EUsageError("--codes: " + Cp1251ToUtf8(expansionError));
  }
  for (const auto& entry : entries) {
    // Every entry must be a number before any job is made, so one bad entry refuses the whole run.
    if (!TryStrToInt(entry)) {
      throw EUsageError(Cp1251ToUtf8(EConvertError::NotAnInteger(entry).what()));
    }
  }
  if (entries.empty()) {
    throw EUsageError("--codes: the code list holds no codes to export");
  }
  std::vector<Job> jobs;
  std::map<std::string, std::size_t> lastJobOfPath;
  for (const auto& entry : entries) {
    if (StopRequested) {
      break;  // Ctrl-C while planning: the caller ends the run
    }
    const auto code = SelectEntry(host, mode, entry);
    if (!code) {
      continue;
    }
    Job job;
    job.entry = entry;
    job.code = *code;
    try {
      // A naming failure stays with the job as that code's failure; such a job never renders and
      // never enters the path map.
      job.name = OutputName(host, mode, entry, *code);
    } catch (const std::exception& error) {
      job.error = error.what();
    }
    if (job.error.empty()) {
      // jobs.size() is the new job's index. If jobs 2 and 5 both name a.png, job 5 links to 2 and
      // the map moves to 5, so writes to one path happen in list order.
      const auto [last, inserted] = lastJobOfPath.try_emplace(job.name, jobs.size());
      if (!inserted) {
        job.previousSamePath = last->second;
        last->second = jobs.size();
      }
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

void ParallelExport::StartThread(std::vector<std::thread>& workers, std::function<void()> work) {
  workers.emplace_back(std::move(work));
}

void ParallelExport::Run(int threads, const std::function<bool(const Job&)>& report) {
  // The first font made loads fontconfig's whole configuration: do that here,
  // once, before the workers' stacks take their share of a memory limit.
  try {
    (void)ConstructGlyph(record_, host_.Options(), "A");
  } catch (...) {  // the jobs report whatever fails
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    try {
      startThread(workers, [this] { Work(); });
    } catch (const std::exception&) {
      break;  // out of threads or memory for a stack: run with those made
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Each worker may run at most 8 jobs ahead: with 4 workers and reported_ at 10, jobs up to
    // index 41 can be taken.
    window_ = std::max<std::size_t>(workers.size(), 1) * 8;
  }
  changed_.notify_all();
  // The workers are stopped and joined however the reports end.
  std::exception_ptr reportError;
  try {
    ReportInOrder(report, workers.empty());
  } catch (...) {
    reportError = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  for (auto& worker : workers) {
    worker.join();
  }
  // Rethrown only after the joins, because destroying a joinable std::thread ends the program.
  if (reportError) {
    std::rethrow_exception(reportError);
  }
}

void ParallelExport::ReportInOrder(const std::function<bool(const Job&)>& report, bool alone) {
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    if (alone) {
      // With no worker, this thread processes each job itself just before reporting it.
      Process(jobs_[i]);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_[i].done; });
    lock.unlock();
    // The report runs without the lock so workers keep going. A false result stops the run, and
    // raising reported_ opens the window by one job.
    const bool keepGoing = report(jobs_[i]);
    lock.lock();
    reported_ = i + 1;
    stopped_ = stopped_ || !keepGoing;
    lock.unlock();
    changed_.notify_all();
    if (!keepGoing) {
      break;
    }
  }
}

void ParallelExport::Work() {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopped_ || next_ >= jobs_.size() || next_ < reported_ + window_; });
      if (stopped_ || next_ >= jobs_.size()) {
        return;
      }
      // The job is taken under the lock, so each job goes to one worker only.
      index = next_++;
    }
    Process(jobs_[index]);
  }
}

void ParallelExport::Process(Job& job) {
  try {
    std::string bytes;
    if (job.error.empty()) {
      bytes = Render(job);
    }
    if (job.error.empty() && !job.skippedMissing && (metrics_ == nullptr || metrics_->WritesGlyphFiles())) {
      WaitForPrevious(job);
      Write(job, bytes);
    }
  } catch (const std::bad_alloc&) {
    Fail(job, kOutOfMemoryMessage);
  } catch (const std::exception& error) {
    Fail(job, error.what());  // reported as this code's failure, never a terminate
  } catch (...) {
    Fail(job, "unknown error");
  }
  {
    std::lock_guard lock(mutex_);
    // done is set for failed jobs too, which the waits in ReportInOrder and WaitForPrevious rely
    // on.
    job.done = true;
  }
  changed_.notify_all();
}

std::string ParallelExport::Render(Job& job) {
  GlyphOptions options;
  std::unique_ptr<TPNGFont> glyph;
  try {
    options = host_.Options();
    glyph = ConstructGlyph(record_, options, CodeGlyphText(job.code, host_.KindOfCodes()));
  } catch (const EGlyphTooWide& error) {
    Fail(job, error.what());  // this code fails; the run goes on
    return {};
  } catch (const std::bad_alloc&) {
    Fail(job, kOutOfMemoryMessage);  // memory may come back for the next code
    return {};
  } catch (const std::exception& error) {
    // Other construction errors also mark the job fatal, unlike a glyph that is too wide or a lack
    // of memory, which fail only this code.
    job.fatal = true;
    Fail(job, error.what());
    return {};
  }
  if (host_.SkipMissing() && LacksGlyph(*glyph)) {
    job.skippedMissing = true;
    return {};
  }
  try {
    if (metrics_ != nullptr && mode_ == ExportMode::Png) {
      // With metrics in PNG mode, the glyph is composed once, handed to metrics_ under its code
      // and name, and encoded only when glyph files are written.
      ComposePngGlyph(*glyph, options);
      metrics_->Add(job.code, *glyph, job.name);
      return metrics_->WritesGlyphFiles() ? EncodeComposedPng(*glyph) : std::string();
    }
    return EncodeGlyph(mode_, *glyph, options);
  } catch (const std::bad_alloc&) {
    Fail(job, kOutOfMemoryMessage);
    return {};
  } catch (const std::exception& error) {
    Fail(job, error.what());
    return {};
  }
}

void ParallelExport::WaitForPrevious(const Job& job) {
  if (job.previousSamePath == Job::kNoJob) {
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return jobs_[job.previousSamePath].done; });
}

void ParallelExport::Write(Job& job, std::string& bytes) {
  try {
    WriteEncoded({job.name, std::move(bytes)}, folder_);
  } catch (const std::bad_alloc&) {
    Fail(job, kOutOfMemoryMessage);
  } catch (const std::exception& error) {
    Fail(job, error.what());
  }
}

}  // namespace glyphory::cli
