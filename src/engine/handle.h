#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace blorvy {

/// Something that handles can refer to.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { expire(); }

    bool isAlive() const { return *mAlive; }

protected:
    void expire() { *mAlive = false; }

private:
    template <class>
    friend class Handle;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

[[noreturn]] void throwAbsentObject();

/// A weak reference that tests as absent once its object is destroyed. Using an absent one with `->` or `*` throws,
/// which ends the running hook with an error in the log.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : mObject(object), mAlive(object ? static_cast<const Object*>(object)->mAlive : nullptr) {}
    Handle(T& object) : Handle(&object) {}
    template <class Derived>
    requires(!std::is_same_v<Derived, T> && std::is_convertible_v<Derived*, T*>) Handle(const Handle<Derived>& other)
        : Handle(other.get()) {}

    T* get() const { return mAlive && *mAlive ? mObject : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        if (!get()) throwAbsentObject();
        return mObject;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* mObject = nullptr;
    std::shared_ptr<const bool> mAlive;
};

} // namespace blorvy
