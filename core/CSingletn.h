#pragma once
#include <type_traits>

#include "core/SingletonResets.h"

// Base of the process-wide services. A service T derives from CSingletn<T>, keeps its
// parameterless constructor non-public and befriends CSingletn<T>, so that Instance() is
// the only way to make one. The object is stored before Init() runs, so Init() may call
// Instance() of its own type; a constructor must not.
template <class T>
class CSingletn {
public:
    static T& Instance() {
        if (instance) return *instance;
        static_assert(!std::is_default_constructible_v<T> && requires { new T(); }, "Non-public ctor() not found!");
        instance = new T();
        SingletonResets::Add(&ResetInstanceForTests);
        static_cast<CSingletn*>(instance)->Init();
        return *instance;
    }

    // Tests only: drops the object so the next Instance() builds a fresh one (the test
    // fixture drops every service through SingletonResets). The game never tears a
    // service down.
    static void ResetInstanceForTests() {
        delete instance;
        instance = nullptr;
    }

    CSingletn(const CSingletn&) = delete;
    CSingletn& operator=(const CSingletn&) = delete;

protected:
    CSingletn() = default;
    virtual ~CSingletn() = default;
    // Runs once, right after the object is stored.
    virtual void Init() {}

private:
    // Never freed: services live as long as the process.
    static inline T* instance = nullptr;
};
