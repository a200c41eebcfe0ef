#pragma once
#include <mutex>

// SDL starts and stops its subsystems (and sets the hints they read) without locks of its
// own, and the window opens on a thread of its own while the main thread opens the audio
// and rumble devices. Whoever starts or stops a subsystem holds this lock meanwhile.
class SdlInitLock {
public:
    SdlInitLock();
    SdlInitLock(const SdlInitLock&) = delete;
    SdlInitLock& operator=(const SdlInitLock&) = delete;

private:
    std::lock_guard<std::mutex> held_;
};
