/*
 * Runs submitted tasks one at a time on a jthread started by the first Submit, and keeps only the
 * newest waiting task. A serial counter, bumped by Submit, Cancel and the destructor, lets a
 * running task learn through its stopped callback that it has been superseded.
 */
#include "batch/latest_request_thread.h"

namespace glyphory {

LatestRequestThread::~LatestRequestThread() {
  // Bumped before request_stop, so a running task's check already answers yes while the thread is
  // being stopped.
  ++newest_;
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void LatestRequestThread::Submit(Task task) {
  {
    const std::lock_guard lock(mutex_);
    ++newest_;
    waiting_ = std::move(task);
    if (!thread_.joinable()) {
      thread_ = std::jthread([this](const std::stop_token& quit) { Work(quit); });
    }
  }
  wake_.notify_one();
}

void LatestRequestThread::Cancel() {
  const std::lock_guard lock(mutex_);
  ++newest_;
  waiting_.reset();
}

void LatestRequestThread::Work(const std::stop_token& quit) {
  for (;;) {
    Task task;
    std::uint64_t serial = 0;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, quit, [this] { return waiting_.has_value(); })) {
        return;  // the object is going
      }
      task = std::move(*waiting_);
      waiting_.reset();
      // The serial is read under the same lock that took the task, so any later Submit makes
      // stopped() true.
      serial = newest_;
    }
    const std::function<bool()> stopped = [this, serial, &quit] {
      return quit.stop_requested() || newest_.load() != serial;
    };
    try {
      task(stopped);
    } catch (...) {  // a task reports its own errors; the thread serves the next one
    }
  }
}

}  // namespace glyphory
