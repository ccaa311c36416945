/*
 * Passes control along a chain of nested routines and records what the chain is waiting for.
 * Awaiting a child makes it the root's leaf and jumps into it; when the child ends, its final
 * awaiter makes the parent the leaf again and jumps back. Wait details are written to the root's
 * promise, so one promise describes the whole chain.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.root->leaf = p.parent;
        return p.continuation;
    }
    // A top routine has no continuation, so control returns to whoever resumed it; its frame stays
    // suspended until the handle is destroyed.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = o.m_Handle;
        o.m_Handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    promise_type& p = parent.promise();
    // The child is still suspended at its start and is its own root. It must be linked before it
    // runs, or its waits would land on its own promise.
    c.root = p.root;
    c.parent = &p;
    c.continuation = parent;
    p.root->leaf = &c;
    return child;
}

void Routine::Awaiter::await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    Routine::promise_type& root = *h.promise().root;
    Engine& e = Engine::Current();
    root.waitKind = kind;
    root.waitFrame = e.time().frameCount;
    root.until = until;
    // The deadline is absolute: Wait(1.5f) begun at time 10 wakes at 11.5.
    if (kind == Routine::WaitKind::Seconds) root.waitUntil = e.time().time + seconds;
    else if (kind == Routine::WaitKind::RealSeconds) root.waitUntil = e.time().unscaledTime + seconds;
}

WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::Seconds, seconds, {}}; }
WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::RealSeconds, seconds, {}}; }
WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0.0, {}}; }
WaitAwaiter EndOfFrame() { return {Routine::WaitKind::EndOfFrame, 0.0, {}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) { return {Routine::WaitKind::Until, 0.0, std::move(condition)}; }
WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {Routine::WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
