#pragma once
// Routines: the game's timed sequences as C++20 coroutines.
//
//     Routine CoShowResult() {
//         ShowPanel();
//         co_await Wait(1.5f);        // scaled seconds: stops while the time scale is 0
//         co_await NextFrame();
//         co_await CoCountCoins();    // runs another routine to its end
//         co_await EndOfFrame();      // after this frame has been drawn
//     }
//
// A routine belongs to a component (Component::StartRoutine), runs at once until its first wait,
// and is resumed by the engine after every frame's updates. Stopping it destroys its frame, so
// code after the current wait never runs.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

using RoutineId = uint64_t;

class Routine {
public:
    enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        promise_type* root = this;     // the top routine of a nested chain
        promise_type* leaf = this;     // on the root: the routine that is waiting now
        promise_type* parent = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        // On the root: what the chain waits for.
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0.0;        // scaled or real time at which it wakes
        int64_t waitFrame = 0;         // frame in which it started waiting
        std::function<bool()> until;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { auto h = m_Handle; m_Handle = {}; return h; }

    // Awaiting a routine runs it as part of the caller until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{m_Handle}; }

private:
    Handle m_Handle;
};

// The waits. They read the engine's clock (Engine::Current()) when they begin.
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
WaitAwaiter Wait(float seconds);                 // scaled time
WaitAwaiter WaitRealtime(float seconds);         // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace engine
