// Long work beside the game: jobs run their steps in the order posted, on a thread of their own or
// in slices between frames, and a worker that goes away waits for the step under way and drops the
// jobs still waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Worker.h"

namespace {

using engine::SlicedWorker;
using engine::ThreadWorker;
using engine::Worker;

// A job of `steps` steps that notes each step as "name:i".
Worker::Step Counting(std::string name, int steps, std::vector<std::string>& log, std::mutex& mutex) {
    auto done = std::make_shared<int>(0);
    return [name, steps, done, &log, &mutex] {
        std::lock_guard lock(mutex);
        log.push_back(name + ":" + std::to_string(++*done));
        return *done < steps;
    };
}

TEST(WorkerTest, JobsRunTheirStepsInTheOrderPostedOnEitherKind) {
    const std::vector<std::string> expected = {"a:1", "a:2", "a:3", "b:1", "c:1", "c:2"};
    {
        std::vector<std::string> log;
        std::mutex mutex;
        SlicedWorker worker;
        worker.Post(Counting("a", 3, log, mutex));
        worker.Post(Counting("b", 1, log, mutex));
        worker.Post(Counting("c", 2, log, mutex));
        EXPECT_TRUE(log.empty()) << "a sliced worker runs nothing until it is given time";
        int slices = 0;
        while (worker.RunFor(0.0)) ++slices;   // a slice of no time still runs one step
        EXPECT_EQ(slices, 5);
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(worker.idle());
    }
    {
        std::vector<std::string> log;
        std::mutex mutex;
        std::atomic<bool> last{false};
        {
            ThreadWorker worker;
            worker.Post(Counting("a", 3, log, mutex));
            worker.Post(Counting("b", 1, log, mutex));
            worker.Post(Counting("c", 2, log, mutex));
            worker.Post([&last] {
                last = true;
                return false;
            });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!last && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(last);
        EXPECT_EQ(log, expected);
    }
}

TEST(WorkerTest, ASliceEndsOnceItsTimeIsUpAndAllWorkersShareTheFrame) {
    SlicedWorker first, second;
    int firstSteps = 0, secondSteps = 0;
    auto slow = [](int& count) {
        return [&count] {
            ++count;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return count < 1000;
        };
    };
    first.Post(slow(firstSteps));
    second.Post(slow(secondSteps));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(SlicedWorker::RunAllFor(0.010));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(firstSteps, 1);
    EXPECT_GE(secondSteps, 1) << "every busy worker gets a share of the frame";
    EXPECT_LT(firstSteps + secondSteps, 20);
    // at most one step past each share: 10 ms + 2 steps of 2 ms, with room for a busy machine
    EXPECT_LT(took, 0.5);
}

TEST(WorkerTest, AGoneWorkerDropsWaitingJobsAndWaitsForTheStepUnderWay) {
    std::atomic<int> started{0}, finished{0};
    std::atomic<bool> second{false};
    {
        ThreadWorker worker;
        worker.Post([&] {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++finished;
            return true;   // would go on for ever
        });
        worker.Post([&] {
            second = true;
            return false;
        });
        while (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(finished.load(), started.load()) << "the step under way finished before the worker went";
    EXPECT_FALSE(second) << "a waiting job is dropped";

    bool ran = false;
    {
        SlicedWorker worker;
        worker.Post([&ran] {
            ran = true;
            return false;
        });
    }
    EXPECT_FALSE(SlicedWorker::RunAllFor(0.01)) << "a gone sliced worker is no longer run";
    EXPECT_FALSE(ran);
}

}  // namespace
