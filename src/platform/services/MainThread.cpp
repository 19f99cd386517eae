/*
 * Keeps one mutex-guarded vector of jobs, which Pump swaps for an empty one before it calls any of
 * them.
 */
#include "platform/services/MainThread.h"

#include <mutex>
#include <vector>

#include "platform/services/HttpPump.h"

namespace engine::MainThread {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void Post(std::function<void()> job) {
    if (!job)
        return;
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(job));
}

void Pump() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(Mutex());
        // After the swap a job may itself call Post or Clear without deadlock, and neither changes
        // the batch being run.
        jobs.swap(Queue());
    }
    for (auto& job : jobs)
        job();
}

void Clear() {
    std::lock_guard lock(Mutex());
    Queue().clear();
}

}  // namespace engine::MainThread
