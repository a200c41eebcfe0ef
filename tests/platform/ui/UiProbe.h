#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

// A component whose methods panel files bind to widget events; it records the calls.
class UiProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void OnClickHome() { calls.push_back("home"); }
    void SetFlag(bool on) { calls.push_back(on ? "flag on" : "flag off"); }
    void OnClickStar(int index) { calls.push_back("star " + std::to_string(index)); }
    void SetName(const std::string& name) { calls.push_back("name " + name); }
};
