#pragma once

// The one list of the services' resets. Every service made through CSingletn puts its
// reset here when it is built; the test fixture runs them all so no state leaks from one
// test into the next. The game never tears a service down.
class SingletonResets {
public:
    using Reset = void (*)();
    // Adds `reset` (once: a service built again moves to the end).
    static void Add(Reset reset);
    // Drops every service, the last built first, and empties the list.
    static void ResetAll();
    static int count();
};
