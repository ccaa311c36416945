#pragma once
// The base of the managers that are still one per process (LocalManager, Advertising,
// GameServicesManager): one instance per type, found in the loaded scenes or created
// on first use, and kept alive across scene changes. T must use SHARDLANDS_COMPONENT(T).
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "src/services/DontDestroyObject.h"

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The one instance: the remembered one, else the first active one in the loaded scenes, else a
    // new object named after the type (logging both lines). Marked to survive once.
    static T* Instance() {
        if (T* t = s_instance.get()) return t;
        auto& scenes = engine::Engine::Current().scenes();
        T* found = scenes.template FindObjectOfType<T>();
        const std::string typeName = T::kTypeName;
        if (!found) {
            engine::Log::Info("An instance of " + typeName + " is needed in the scene, but there is none.");
            engine::Object* o = engine::Object::Create(typeName);
            found = o->AddComponent<T>();
            engine::Log::Info("An instance of " + typeName + " singleton was created");
        }
        s_instance = engine::Ref<T>(found);
        if (!HasMarker(found->gameObject())) {
            engine::Object* root = &found->gameObject();
            while (root->parent()) root = root->parent();
            scenes.MarkSurvivor(*root);
        }
        return found;
    }
    static bool HasInstance() { return s_instance.get() != nullptr; }

    // Destroys the instance's object at once and forgets it.
    static void ForceDestroy() {
        if (T* t = s_instance.get()) engine::Object::DestroyImmediate(&t->gameObject());
        s_instance.reset();
    }

    virtual void Init() {}   // the manager's start-up step, called in the app's start-up order

private:
    static inline engine::Ref<T> s_instance;

    static bool HasMarker(const engine::Object& o) {
        for (const engine::Object* p = &o; p; p = p->parent())
            if (p->GetComponent<DontDestroyObject>()) return true;
        return false;
    }
};
