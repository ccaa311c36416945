#pragma once
// Weak handles. Every object and component carries a life token; a Ref<T> remembers the target and
// its token and reads as empty (nullptr) once the target has been destroyed. Nothing but the owner
// (a scene owns its roots, an object its children and components) ever deletes a target.
#include <memory>

namespace engine {

// Base of everything a Ref can point at. Copies get a token of their own: a copy is a new life.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) : m_Life(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<const void> LifeToken() const { return m_Life; }  // expires when this dies

protected:
    void EndLife() { m_Life.reset(); }  // called by the owner as destruction starts

private:
    std::shared_ptr<char> m_Life = std::make_shared<char>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_Target(target), m_Life(target ? target->LifeToken() : std::weak_ptr<const void>{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return m_Life.expired() ? nullptr : m_Target; }  // nullptr once destroyed
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* m_Target = nullptr;
    std::weak_ptr<const void> m_Life;
};

}  // namespace engine
