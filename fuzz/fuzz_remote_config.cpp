// The remote-configuration server's answer.
#include <map>

#include "fuzz/FuzzSupport.h"
#include "platform/sdk/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, int64_t> values;
    // The map starts empty on each run, so no value carries over from an earlier input.
    RemoteConfigService::ParseSource(FuzzSupport::Text(data, size), "fuzz", values);
    return 0;
}
