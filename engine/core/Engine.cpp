#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/app/ScriptRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
Engine* g_Current = nullptr;
// Ten steps of 0.1 add up to slightly less than 1.0 in floating point; without the tolerance a
// wait of 1 s would last one step more.
constexpr double kWaitTolerance = 1e-6;  // fixed steps may fall a hair short of a whole wait
}  // namespace

Time& Time::Current() { return Engine::Current().time(); }

Engine::Engine()
    : m_Previous(g_Current),
      m_Tweens(std::make_unique<TweenManager>()),
      m_Script(std::make_unique<ScriptRegistry>()),
      m_Events(std::make_unique<EventSystem>()) {
    g_Current = this;
    m_Script->RunSetups();
}

Engine::~Engine() {
    // Tear the scenes down while this engine is still current, so destructors can reach it.
    g_Current = this;
    // A coroutine handle does not free its frame by itself. The frames go before the scenes, since
    // their locals may refer to components.
    for (auto& r : m_Routines)
        if (r->handle) r->handle.destroy();
    m_Routines.clear();
    m_Scenes.Clear();
    // Fits engines destroyed in the reverse order of their creation.
    g_Current = m_Previous;
}

// Needs a current engine; where there may be none, ask HasCurrent first.
Engine& Engine::Current() { return *g_Current; }
bool Engine::HasCurrent() { return g_Current != nullptr; }

std::vector<Ref<Component>> Engine::CollectActiveComponents() {
    ActiveList list;
    CollectActiveComponents(list);
    return std::move(list.refs);
}

// Refills refs and raw in parallel, one slot for each active, enabled component. If B is disabled
// in A, B, C, slot 0 keeps its handle, slot 1 is changed to C and the list shrinks to 2. The raw
// pointers may be used only while the epoch still matches, which Usable checks.
void Engine::CollectActiveComponents(ActiveList& list) {
    // Nothing in the tree changed since the list was taken: it is still right.
    if (list.filled && list.epoch == Object::structureEpoch()) return;
    // Otherwise a slot that still names the same living component keeps its handle.
    auto& refs = list.refs;
    list.raw.clear();
    size_t n = 0;
    m_Scenes.ForEachActiveObject([&](Object& o) {
        for (auto& c : o.components()) {
            if (!c->enabled() || c->m_Destroying) continue;
            Component* p = c.get();
            if (n == refs.size()) refs.emplace_back(p);
            else if (refs[n].get() != p) refs[n] = Ref<Component>(p);
            list.raw.push_back(p);
            ++n;
        }
    });
    refs.resize(n);
    list.epoch = Object::structureEpoch();
    list.filled = true;
}

Component* Engine::Usable(const ActiveList& list, size_t i) {
    // While nothing in the tree changed since the list was taken, every component on it is still
    // alive, active and enabled; after a change each one is checked.
    if (Object::structureEpoch() == list.epoch) return list.raw[i];
    Component* c = list.refs[i].get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void Engine::Step(double realDelta) {
    Engine* previous = g_Current;
    g_Current = this;

    // 1. Clock and scene loads.
    ++m_Time.frameCount;
    // A hitch of 2 s with a maximum of 0.1 advances the clock by 0.1, and a negative delta by 0.
    // At timeScale 0.5 that gives a deltaTime of 0.05. The unscaled time is capped too, so it can
    // fall behind the wall clock.
    const double unscaled = std::min<double>(std::max(realDelta, 0.0), m_Time.maximumDeltaTime);
    m_Time.unscaledDeltaTime = static_cast<float>(unscaled);
    m_Time.deltaTime = static_cast<float>(unscaled * m_Time.timeScale);
    m_Time.unscaledTime += unscaled;
    m_Time.time += unscaled * m_Time.timeScale;
    // Comes before the component list is taken, so objects that appear here take part in this same
    // frame.
    m_Scenes.ProcessLoads(m_Time.frameCount);
    RunHooks(FramePhase::PreUpdate);  // the UI lays out and hands out this frame's pointer first

    // One list for the whole frame: components added during this frame start in the next one.
    ActiveList active = std::move(m_ActiveComponents);
    CollectActiveComponents(active);
    const size_t count = active.raw.size();

    // 2. Start.
    for (size_t i = 0; i < count; ++i) {
        Component* c = Usable(active, i);
        if (c && !c->m_Started && c->m_Awoken) {
            // Marked before the call, so that Start cannot run twice if it leads back here.
            c->m_Started = true;
            c->Start();
        }
    }
    // 3. Update (components that started this frame included).
    for (size_t i = 0; i < count; ++i) {
        Component* c = Usable(active, i);
        if (c && c->m_Started) c->Update();
    }
    // 4. Routines and delayed calls.
    ResumeRoutines(false);
    // Runs after Update, so a call with no delay added during Update still runs this frame.
    RunDelayedCalls();
    // 5. Tweens, then other post-update work.
    m_Tweens->Update(m_Time.deltaTime, m_Time.unscaledDeltaTime);
    RunHooks(FramePhase::PostUpdate);
    // 6. LateUpdate.
    for (size_t i = 0; i < count; ++i) {
        Component* c = Usable(active, i);
        if (c && c->m_Started) c->LateUpdate();
    }
    // 7. Rendering.
    RunHooks(FramePhase::Render);
    // 8. End of frame.
    ResumeRoutines(true);
    RunHooks(FramePhase::EndOfFrame);
    // 9. Deferred destruction.
    FlushDestroyQueue();
    // Gives the list back so that the next frame can reuse its handles and, if the tree is
    // unchanged, skip the walk.
    m_ActiveComponents = std::move(active);

    // A nested Step gives the outer engine back; with none before it, this engine stays current
    // between frames.
    g_Current = previous ? previous : this;
}

void Engine::SetApplicationPaused(bool paused) {
    m_Paused = paused;
    // Works on its own list and checks each entry again, because one callback may disable or
    // destroy a later component.
    for (auto& ref : CollectActiveComponents())
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    Hook h{m_NextHookId, phase, std::move(hook), order};
    // Keeps the list sorted by order, with equal orders in the order they were added: a new 0
    // among 0, 0, 5 goes in at index 2.
    auto at = std::upper_bound(m_Hooks.begin(), m_Hooks.end(), order, [](int o, const Hook& x) { return o < x.order; });
    m_Hooks.insert(at, std::move(h));
    return m_NextHookId++;
}

void Engine::RemoveHook(int id) {
    m_Hooks.erase(std::remove_if(m_Hooks.begin(), m_Hooks.end(), [id](auto& h) { return h.id == id; }), m_Hooks.end());
}

void Engine::Present() {
    Engine* previous = g_Current;
    g_Current = this;
    RunHooks(FramePhase::Present);
    g_Current = previous ? previous : this;
}

void Engine::RunHooks(FramePhase phase) {
    // As a result, a hook removed during the pass still runs in it, and an added one waits for the
    // next pass.
    auto hooks = m_Hooks;  // a hook may add or remove hooks
    for (auto& h : hooks)
        if (h.phase == phase && h.fn) h.fn();
}

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // 0 stands for no routine.
    if (!routine.valid()) return 0;
    auto r = std::make_unique<RunningRoutine>();
    r->id = m_NextRoutineId++;
    r->owner = &owner;
    r->ownerLife = owner.LifeToken();
    r->handle = routine.Release();
    // The pointer outlives growth of m_Routines, since the vector holds unique_ptrs. The routine
    // may start others while it runs.
    RunningRoutine* raw = r.get();
    m_Routines.push_back(std::move(r));
    const RoutineId id = raw->id;
    // Runs at once until its first wait.
    if (!Resume(*raw)) {
        // Looked up again by id, as positions may have shifted while the routine ran. The returned
        // id may thus name a routine that has already finished.
        auto it = std::find_if(m_Routines.begin(), m_Routines.end(), [id](auto& p) { return p->id == id; });
        if (it != m_Routines.end()) m_Routines.erase(it);
        return id;
    }
    return id;
}

// Runs the routine to its next wait. False means that it finished, failed or was stopped, and that
// its frame is already destroyed.
bool Engine::Resume(RunningRoutine& r) {
    Routine::promise_type& root = r.handle.promise();
    // The old wait is cleared first, so that what remains afterwards was set during this run.
    root.waitKind = Routine::WaitKind::None;
    root.until = nullptr;
    r.running = true;
    // Execution goes on at the leaf, while the wait and any exception are read from the root.
    Routine::Handle::from_promise(*root.leaf).resume();
    r.running = false;
    // A coroutine's frame cannot be destroyed while it is executing, so a stop asked for from
    // inside it is carried out here.
    if (r.stopRequested) {
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    if (r.handle.done()) {
        // An exception ends only this routine and is logged; the frame goes on.
        if (root.exception) {
            try {
                std::rethrow_exception(root.exception);
            } catch (const std::exception& e) {
                Log::Error(std::string("routine failed: ") + e.what());
            } catch (...) {
                Log::Error("routine failed");
            }
        }
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    return true;
}

// Empties the handle but leaves the entry in place, so the vector does not change under a loop
// walking it. ResumeRoutines sweeps out the empty entries.
void Engine::StopRoutine(RoutineId id) {
    for (auto& r : m_Routines) {
        if (r->id != id || !r->handle) continue;
        if (r->running) r->stopRequested = true;
        else {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : m_Routines) {
        if (r->owner != &owner || !r->handle) continue;
        if (r->running) r->stopRequested = true;
        else {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

bool Engine::IsRoutineRunning(RoutineId id) const {
    for (auto& r : m_Routines)
        if (r->id == id) return r->handle && !r->stopRequested;
    return false;
}

// Called twice a frame: the pass with true serves only EndOfFrame waits, the other pass all the
// remaining kinds.
void Engine::ResumeRoutines(bool endOfFrame) {
    // Only routines that were waiting when this pass began; new ones run from the next pass.
    std::vector<RoutineId> ids;
    ids.reserve(m_Routines.size());
    for (auto& r : m_Routines)
        if (r->handle) ids.push_back(r->id);
    for (RoutineId id : ids) {
        // Looked up by id each time, because a routine resumed earlier in the pass may have added
        // or removed entries.
        auto it = std::find_if(m_Routines.begin(), m_Routines.end(), [id](auto& p) { return p->id == id; });
        if (it == m_Routines.end()) continue;
        RunningRoutine& r = **it;
        if (!r.handle) continue;
        // The owner died without its routine being stopped, so the frame is freed without running
        // again.
        if (r.ownerLife.expired()) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        Routine::promise_type& root = r.handle.promise();
        bool ready = false;
        switch (root.waitKind) {
            case Routine::WaitKind::EndOfFrame: ready = endOfFrame; break;
            // A wait begun in frame 7 is ready in frame 8, however often the pass runs in frame 7.
            case Routine::WaitKind::NextFrame: ready = !endOfFrame && m_Time.frameCount > root.waitFrame; break;
            // Measured on scaled time, so it stands still at timeScale 0; RealSeconds goes on.
            case Routine::WaitKind::Seconds: ready = !endOfFrame && m_Time.time + kWaitTolerance >= root.waitUntil; break;
            case Routine::WaitKind::RealSeconds:
                ready = !endOfFrame && m_Time.unscaledTime + kWaitTolerance >= root.waitUntil;
                break;
            case Routine::WaitKind::Until: ready = !endOfFrame && (!root.until || root.until()); break;
            case Routine::WaitKind::None: ready = !endOfFrame; break;
        }
        if (ready) Resume(r);
    }
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(), [](auto& p) { return !p->handle; }),
                     m_Routines.end());
}

void Engine::AddDelayedCall(Component& owner, float delaySeconds, std::function<void()> call) {
    // Due on the scaled clock, and kept with the owner's life token so that the call lapses when
    // the owner dies.
    m_Delayed.push_back({owner.LifeToken(), &owner, m_Time.time + delaySeconds, std::move(call)});
}

void Engine::CancelDelayedCalls(const Component& owner) {
    for (auto& d : m_Delayed)
        if (d.owner == &owner) d.cancelled = true;
}

void Engine::RunDelayedCalls() {
    // Calls added while running wait for a later frame.
    const size_t n = m_Delayed.size();
    // Due calls are moved out before any of them runs, as a call may add to m_Delayed and
    // reallocate it. They run in the order they were added, not by due time.
    std::vector<std::pair<std::weak_ptr<const void>, std::function<void()>>> due;
    for (size_t i = 0; i < n; ++i) {
        auto& d = m_Delayed[i];
        if (d.cancelled || d.ownerLife.expired()) {
            d.cancelled = true;
            continue;
        }
        if (m_Time.time + kWaitTolerance >= d.at) {
            due.emplace_back(d.ownerLife, std::move(d.call));
            d.cancelled = true;
        }
    }
    m_Delayed.erase(std::remove_if(m_Delayed.begin(), m_Delayed.end(), [](auto& d) { return d.cancelled; }),
                    m_Delayed.end());
    for (auto& [life, call] : due)
        if (call && !life.expired()) call();  // an earlier call may have destroyed the owner
}

// Queued as Refs, so an entry whose target dies before the flush reads as null and is skipped.
void Engine::QueueDestroy(Object& object) { m_DestroyObjects.emplace_back(&object); }
void Engine::QueueDestroy(Component& component) { m_DestroyComponents.emplace_back(&component); }

// Components go before objects. Each list is moved out before it is walked, so a component queued
// while this runs waits for the next flush, whereas an object queued by a dying component is still
// taken in this one.
void Engine::FlushDestroyQueue() {
    auto comps = std::move(m_DestroyComponents);
    m_DestroyComponents.clear();
    for (auto& c : comps)
        if (Component* p = c.get()) Component::DestroyImmediate(p);
    auto objs = std::move(m_DestroyObjects);
    m_DestroyObjects.clear();
    for (auto& o : objs)
        if (Object* p = o.get()) Object::DestroyImmediate(p);
}

}  // namespace engine
