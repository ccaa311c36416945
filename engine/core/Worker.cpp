#include "engine/core/Worker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

namespace engine {

// ---- a thread of its own --------------------------------------------------------------------

struct ThreadWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Step> jobs;
    bool stop = false;
    std::thread thread;
};

ThreadWorker::ThreadWorker() : m_Shared(std::make_shared<Shared>()) {
    Shared* s = m_Shared.get();
    s->thread = std::thread([s] {
        for (;;) {
            Step job;
            {
                std::unique_lock lock(s->mutex);
                s->wake.wait(lock, [s] { return s->stop || !s->jobs.empty(); });
                if (s->stop) return;
                job = std::move(s->jobs.front());
                s->jobs.pop_front();
            }
            while (job()) {
                std::lock_guard lock(s->mutex);
                if (s->stop) return;
            }
        }
    });
}

ThreadWorker::~ThreadWorker() {
    {
        std::lock_guard lock(m_Shared->mutex);
        m_Shared->stop = true;
        m_Shared->jobs.clear();
    }
    m_Shared->wake.notify_all();
    if (m_Shared->thread.joinable()) m_Shared->thread.join();
}

void ThreadWorker::Post(Step job) {
    {
        std::lock_guard lock(m_Shared->mutex);
        m_Shared->jobs.push_back(std::move(job));
    }
    m_Shared->wake.notify_one();
}

// ---- steps between frames -------------------------------------------------------------------

namespace {
std::vector<SlicedWorker*>& Alive() {
    static std::vector<SlicedWorker*> alive;
    return alive;
}
}  // namespace

SlicedWorker::SlicedWorker() { Alive().push_back(this); }

SlicedWorker::~SlicedWorker() {
    auto& alive = Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

void SlicedWorker::Post(Step job) { m_Jobs.push_back(std::move(job)); }

bool SlicedWorker::RunFor(double seconds) {
    if (m_Running) return !m_Jobs.empty();   // a step that asked for steps runs none itself
    m_Running = true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    do {
        if (m_Jobs.empty()) break;
        // The job stays in the list while its step runs, so that a job posted meanwhile waits its turn.
        Step& job = m_Jobs.front();
        if (!job()) m_Jobs.pop_front();
    } while (Clock::now() < end);
    m_Running = false;
    return !m_Jobs.empty();
}

bool SlicedWorker::RunAllFor(double seconds) {
    // A copy: a step may make or end a worker.
    const std::vector<SlicedWorker*> alive = Alive();
    std::vector<SlicedWorker*> busy;
    for (SlicedWorker* w : alive)
        if (!w->idle()) busy.push_back(w);
    bool more = false;
    for (SlicedWorker* w : busy) {
        auto& now = Alive();
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;
        more = w->RunFor(seconds / static_cast<double>(busy.size())) || more;
    }
    return more;
}

}  // namespace engine
