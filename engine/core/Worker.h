#pragma once
// Work that takes longer than a frame, done beside the game (making a puzzle of a picture). A job
// is a step function, called again and again until it returns false; jobs run one after another in
// the order they were posted. A step must not touch the game's objects: it hands its results over
// under a lock of its owner's, as it would from a thread.
//
// Where the steps run is the platform's (Worker::Make, in engine/backend): on the desktop, a thread
// of the worker's own (ThreadWorker), where a step may take as long as it likes; in a page, which
// has no threads, the frames run steps between them for a few milliseconds each (SlicedWorker), so
// a job is cut into short steps.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class Worker {
public:
    using Step = std::function<bool()>;   // true: there is more to do, call it again

    static std::unique_ptr<Worker> Make();   // the platform's kind
    virtual ~Worker() = default;             // forgets the jobs waiting; waits for the step under way
    virtual void Post(Step job) = 0;
};

// A thread of its own that runs the jobs' steps back to back.
class ThreadWorker final : public Worker {
public:
    ThreadWorker();
    ~ThreadWorker() override;
    void Post(Step job) override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_Shared;
};

// Steps run only when RunFor is called: the page's frame loop calls RunAllFor between frames.
class SlicedWorker final : public Worker {
public:
    SlicedWorker();
    ~SlicedWorker() override;
    void Post(Step job) override;

    // Runs steps until `seconds` have passed (at least one step when a job waits) or nothing is
    // left; true while jobs remain.
    bool RunFor(double seconds);
    bool idle() const { return m_Jobs.empty(); }
    // Every sliced worker alive, sharing the time among them; true while any has work.
    static bool RunAllFor(double seconds);

private:
    std::deque<Step> m_Jobs;
    bool m_Running = false;
};

}  // namespace engine
