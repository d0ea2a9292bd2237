/*
 * Runs work on several threads. WorkerPool starts threads on one shared function and joins them
 * when it is destroyed or when Join is called. ParallelFor hands out indices from an atomic
 * counter to the pool's threads and to the calling thread. It keeps the first exception and
 * rethrows it after every thread has finished.
 */
#include "batch/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace glyphory {

int DefaultThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0 when the count is unknown, and then one thread is used.
  return cores == 0 ? 1 : static_cast<int>(cores);
}

WorkerPool::WorkerPool(int count, const std::function<void()>& work) {
  for (int t = 0; t < count; ++t) {
    try {
      workers_.emplace_back(work);
    } catch (const std::exception&) {
      break;  // out of threads or memory for a stack: run with those made
    }
  }
}

WorkerPool::~WorkerPool() { Join(); }

void WorkerPool::Join() {
  for (auto& worker : workers_) {
    if (worker.joinable()) {
      worker.join();
    }
  }
}

void ParallelFor(int count, int threads, const std::function<void(int)>& task) {
  std::atomic<int> next{0};
  std::mutex errorMutex;
  std::exception_ptr error;
  const auto work = [&] {
    // Each claim takes the counter's next value atomically, so each index runs exactly once; a
    // thread stops once its claim reaches count.
    for (int i = next++; i < count; i = next++) {
      try {
        task(i);
      } catch (...) {
        const std::lock_guard lock(errorMutex);
        // Only the first error is kept; later ones are dropped, and the remaining indices still
        // run.
        if (!error) {
          error = std::current_exception();
        }
      }
    }
  };
  {
    // The pool gets one thread fewer because the caller also runs the work. For example, 8 threads
    // and 3 tasks give 2 workers. The block ends by joining them before the error is checked.
    WorkerPool pool(std::min(threads, count) - 1, work);
    work();
  }
  if (error) {
    std::rethrow_exception(error);
  }
}

}  // namespace glyphory
