#pragma once

// Support for the leak checker of sanitizer builds. System libraries that SDL and Mesa load
// and unload again (the GL driver, D-Bus) keep allocations the checker would report at
// exit without a name; pinned, they stay loaded, so their leaks carry the library's name
// and the suppressions file can list them. Does nothing in other builds.
class LeakCheck {
public:
    // Keeps every library loaded now in memory until the process ends.
    static void PinLoadedLibraries();
};
