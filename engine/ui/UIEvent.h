#pragma once
// A list of listeners that UI components call when something happens (a click, a new value).
// Listeners are called in the order added; a listener may add or remove listeners while the
// event runs (changes apply from the next call). The event owns copies of the callables only.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {             // returns an id for RemoveListener
        m_Listeners.push_back({m_NextId, std::move(listener)});
        return m_NextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(m_Listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_Listeners.size()); }
    void Invoke(Args... args) const {
        const auto snapshot = m_Listeners;
        for (const auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_Listeners;
    int m_NextId = 1;
};

}  // namespace engine
