#include "tests/platform/core/TestBehaviours.h"

#include "platform/core/ComponentRegistry.h"

std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> j;
    return j;
}

REGISTER_COMPONENT(Recorder, "Recorder") {
    r.Field("label", &Recorder::label).Field("target", &Recorder::target).Field("peer", &Recorder::peer);
}
REGISTER_COMPONENT(Quiet, "Quiet") { r.Field("value", &Quiet::value); }
