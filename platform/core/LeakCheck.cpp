#include "platform/core/LeakCheck.h"

#include <dlfcn.h>
#include <link.h>

#if defined(__SANITIZE_ADDRESS__)
#define LINERACER_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINERACER_LEAK_CHECK 1
#endif
#endif

void LeakCheck::PinLoadedLibraries() {
#ifdef LINERACER_LEAK_CHECK
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD only finds what is loaded; RTLD_NODELETE then keeps it there.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

#if defined(LINERACER_LEAK_CHECK) && defined(LINERACER_LSAN_SUPPRESSIONS)
// Read by the leak checker at start-up in every program of a sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    return
#include LINERACER_LSAN_SUPPRESSIONS
        ;
}
#endif
