#pragma once
// The engine: the clock, input, loaded scenes, the routine scheduler and delayed calls, and the
// frame loop that runs them in this order:
//   1. clock; scene loads requested in an earlier frame complete; pre-update hooks (UI events)
//   2. Start of components that are active and have not started
//   3. Update of every active component
//   4. routines resumed (and delayed calls that are due)
//   5. tweens and other post-update hooks
//   6. LateUpdate
//   7. rendering hook
//   8. end-of-frame routines and hooks (screen capture)
//   9. deferred destruction
// One Engine is "current" at a time (the last one constructed that still lives); tests make their
// own. The shell feeds input between frames. Each engine owns its tweens (TweenManager::Main() is
// the current engine's), its script registry and its UI event system, so a new engine starts with
// no running tweens, no registrations and no press in progress left by an earlier one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Component;
class EventSystem;
class Object;
class ScriptRegistry;
class TweenManager;

// Present runs only when the shell shows a frame (Engine::Present, after Step): the finished frame
// is in the default framebuffer's back buffer, whatever end-of-frame work bound or drew since.
enum class FramePhase { PreUpdate, PostUpdate, Render, EndOfFrame, Present };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Time& time() { return m_Time; }
    Input& input() { return m_Input; }
    SceneManager& scenes() { return m_Scenes; }
    TweenManager& tweens() { return *m_Tweens; }
    ScriptRegistry& script() { return *m_Script; }     // the script driver's commands and reporters
    EventSystem& events() { return *m_Events; }         // the pointer's UI events (the UI system of this engine's window)

    void Step(double realDeltaSeconds);             // runs one whole frame
    void SetApplicationPaused(bool paused);         // OnApplicationPause on every active component
    bool applicationPaused() const { return m_Paused; }

    // Hooks run in their phase every frame, lower `order` first, then in the order added; the
    // returned id removes one.
    int AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void Present();  // the shell calls it after Step, before showing the frame: runs the Present hooks
    void RemoveHook(int id);

    // Routine scheduler (components call these through Component::StartRoutine ...).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineId id) const;
    void AddDelayedCall(Component& owner, float delaySeconds, std::function<void()> call);
    void CancelDelayedCalls(const Component& owner);

    void QueueDestroy(Object& object);
    void QueueDestroy(Component& component);
    void FlushDestroyQueue();

    // Walks every active object of every loaded scene and of the survivors' scene.
    template <class F>
    void ForEachActiveObject(F&& f) { m_Scenes.ForEachActiveObject(f); }

private:
    // The components of one frame: handles, and the plain pointers that are safe to use while
    // Object::structureEpoch() still equals `epoch`.
    struct ActiveList {
        std::vector<Ref<Component>> refs;
        std::vector<Component*> raw;
        std::uint64_t epoch = 0;
        bool filled = false;
    };
    struct RunningRoutine {
        RoutineId id;
        const Component* owner;
        std::weak_ptr<const void> ownerLife;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
    };
    struct DelayedCall {
        std::weak_ptr<const void> ownerLife;
        const Component* owner;
        double at;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        int order = 0;
    };

    Engine* m_Previous = nullptr;
    Time m_Time;
    Input m_Input;
    std::unique_ptr<TweenManager> m_Tweens;   // outlives the scenes: components kill their tweens as they go
    std::unique_ptr<ScriptRegistry> m_Script;
    std::unique_ptr<EventSystem> m_Events;
    SceneManager m_Scenes{this};
    bool m_Paused = false;
    std::vector<std::unique_ptr<RunningRoutine>> m_Routines;
    RoutineId m_NextRoutineId = 1;
    std::vector<DelayedCall> m_Delayed;
    std::vector<Hook> m_Hooks;
    int m_NextHookId = 1;
    ActiveList m_ActiveComponents;                   // the last frame's list, refreshed by the next
    std::vector<Ref<Object>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;

    void ResumeRoutines(bool endOfFrame);
    bool Resume(RunningRoutine& r);                 // false when it ended or was stopped
    void RunDelayedCalls();
    void RunHooks(FramePhase phase);
    std::vector<Ref<Component>> CollectActiveComponents();
    void CollectActiveComponents(ActiveList& list);   // refreshes last frame's list in place
    static Component* Usable(const ActiveList& list, size_t i);  // null once it must not run
};

}  // namespace engine
