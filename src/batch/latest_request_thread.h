// One background thread for work whose newest request alone matters, such as
// a preview that follows the options as they change: a new request replaces
// the one still waiting and makes the stop check of the one under way say
// yes, so that it ends at its next check.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace glyphory {

class LatestRequestThread {
 public:
  // A request: it asks `stopped` (from any thread it uses) whether a newer
  // request, a Cancel or the end of the object has made it useless.
  using Task = std::function<void(const std::function<bool()>& stopped)>;

  LatestRequestThread() = default;
  // Stops the task under way and waits for it to end.
  ~LatestRequestThread();
  LatestRequestThread(const LatestRequestThread&) = delete;
  LatestRequestThread& operator=(const LatestRequestThread&) = delete;

  // Runs `task` on the thread (started on the first request) once the task
  // under way has ended; that one is told to stop, and a request still
  // waiting is dropped. A task's exceptions end the task alone.
  void Submit(Task task);
  // Tells the task under way to stop and drops a waiting one.
  void Cancel();

 private:
  void Work(const std::stop_token& quit);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<Task> waiting_;
  std::atomic<std::uint64_t> newest_{0};  // the serial of the newest request (or Cancel)
  std::jthread thread_;                   // last: it ends before the members it uses
};

}  // namespace glyphory
