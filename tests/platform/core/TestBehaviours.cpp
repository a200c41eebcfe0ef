/*
 * Holds the journal shared by all Recorder instances and registers the test behaviours, so JSON
 * can name them and set their fields.
 */
#include "tests/platform/core/TestBehaviours.h"

#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> j;
    return j;
}

REGISTER_COMPONENT(Recorder, "Recorder") {
    r.Field("label", &Recorder::label).Field("target", &Recorder::target).Field("peer", &Recorder::peer);
}
void Thrower::Update() {
    // Disabling and destroying come first because nothing after the throw runs.
    SetEnabled(false);
    Object::Destroy(target.get());
    throw std::runtime_error("the thrower threw");
}

REGISTER_COMPONENT(Thrower, "Thrower") { r.Field("target", &Thrower::target); }
REGISTER_COMPONENT(Quiet, "Quiet") { r.Field("value", &Quiet::value); }
