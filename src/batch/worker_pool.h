// The export's one way of using several threads: a number of workers each
// running the same work function, joined however the caller ends.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace glyphory {

// The threads an export uses when none are asked for: one per core.
[[nodiscard]] int DefaultThreadCount();

class WorkerPool {
 public:
  // Starts `work` on up to `count` threads, as many as the system lets it
  // start (none at all leaves the work to the caller).
  WorkerPool(int count, const std::function<void()>& work);
  // Joins every worker.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  [[nodiscard]] std::size_t Size() const { return workers_.size(); }
  void Join();

 private:
  std::vector<std::thread> workers_;
};

// Runs `task(i)` for every i of 0..count-1 on `threads` threads, the calling
// thread among them; the first error thrown is thrown again once all are done.
void ParallelFor(int count, int threads, const std::function<void(int)>& task);

}  // namespace glyphory
