/*
 * Turns a JSON description into an in-memory state machine and answers lookups on it. FromJson
 * resolves the state and parameter names used by transitions into indices while it parses, and
 * gives up on the whole document at the first mistake it finds. FindParameter and FindState map
 * names to those same indices, with -1 for a miss. ClipOf and Loops take a State of the
 * controller; clips given by path are fetched on demand and remembered, so parsing itself loads no
 * resources.
 */
#include "platform/anim/AnimatorController.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Resources.h"

// Side data behind a pointer, so that const methods can fill it. `loaded` is keyed by the address
// of the State: once ClipOf has run, adding to or reordering a layer's states would leave entries
// that belong to the wrong state or to none.
struct AnimatorController::ClipCache {
    std::unordered_map<const State*, const AnimationClip*> loaded;
    std::unordered_set<std::string> reported;
};

// insert tells whether the key was new, so repeating a key gives false.
bool AnimatorController::FirstReport(const std::string& key) const { return clips_->reported.insert(key).second; }

AnimatorController::AnimatorController() : clips_(std::make_unique<ClipCache>()) {}
// Defined here because ClipCache and AnimationClip are complete types at this point but only
// declared in the header, where the unique_ptr members could not be destroyed.
AnimatorController::~AnimatorController() = default;

// Linear search; the result is the same kind of index that Condition::parameter stores.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A layer number out of range counts as a miss, so callers need not check it first.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// An inline clip wins over a path, and a state with neither gives null, so callers must be ready
// for null.
const AnimationClip* AnimatorController::ClipOf(const State& state) const {
    if (state.inlineClip) return state.inlineClip.get();
    if (state.clipPath.empty()) return nullptr;
    // The entry is created as null and then overwritten with whatever Load returns. A null result
    // is kept too, so a missing clip is not looked up again on each call.
    auto [it, fresh] = clips_->loaded.try_emplace(&state, nullptr);
    if (fresh) it->second = Resources::Load<AnimationClip>(state.clipPath);
    return it->second;
}

// The state's own setting is tested first, so a state that has one causes no load here. With -1
// the clip decides, and a state without a clip does not loop.
bool AnimatorController::Loops(const State& state) const {
    if (state.loop >= 0) return state.loop != 0;
    const AnimationClip* clip = ClipOf(state);
    return clip ? clip->loop : false;
}

namespace {

// Lets a parse step set the error and leave in one return statement; the half-built controller is
// freed with FromJson's local pointer.
std::unique_ptr<AnimatorController> Fail(std::string& error, std::string message) {
    error = std::move(message);
    return nullptr;
}

// A missing key is a success that leaves `out` at the default it already holds; a present value
// that is not a number fails.
bool ReadFloat(const JsonValue* v, float& out) {
    if (!v) return true;
    if (!v->isNumber()) return false;
    out = static_cast<float>(v->asDouble());
    return true;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const JsonValue& doc, std::string& error) {
    if (!doc.isObject()) return Fail(error, "a controller must be a JSON object");
    auto ctl = std::make_unique<AnimatorController>();
    // Parameters are read before the layers, whatever their order in the document, because
    // conditions are turned into parameter indices as they are read.
    if (const JsonValue* params = doc.Find("parameters")) {
        if (!params->isArray()) return Fail(error, "\"parameters\" must be an array");
        for (const JsonValue& p : params->items()) {
            const JsonValue* name = p.Find("name");
            if (!p.isObject() || !name || !name->isString() || name->asString().empty())
                return Fail(error, "every parameter needs a \"name\"");
            Parameter param;
            param.name = name->asString();
            if (const JsonValue* type = p.Find("type")) {
                std::string t = type->isString() ? type->asString() : "";
                if (t == "bool") param.type = ParameterType::Bool;
                else if (t == "trigger") param.type = ParameterType::Trigger;
                else return Fail(error, "parameter \"" + param.name + "\": \"type\" must be bool or trigger");
            }
            if (const JsonValue* d = p.Find("default")) {
                if (!d->isBool()) return Fail(error, "parameter \"" + param.name + "\": \"default\" must be true or false");
                param.defaultValue = d->asBool();
            }
            // Checked before the push, so the search sees only the earlier parameters. With two
            // equal names FindParameter could reach only the first.
            if (ctl->FindParameter(param.name) >= 0) return Fail(error, "parameter \"" + param.name + "\" is listed twice");
            ctl->parameters.push_back(std::move(param));
        }
    }
    const JsonValue* layers = doc.Find("layers");
    if (!layers || !layers->isArray() || layers->size() == 0) return Fail(error, "\"layers\" must be a non-empty array");
    for (size_t li = 0; li < layers->size(); ++li) {
        const JsonValue& l = (*layers)[li];
        std::string where = "layer " + std::to_string(li);
        if (!l.isObject()) return Fail(error, where + " must be an object");
        Layer layer;
        if (const JsonValue* n = l.Find("name"); n && n->isString()) layer.name = n->asString();
        const JsonValue* states = l.Find("states");
        if (!states || !states->isArray() || states->size() == 0) return Fail(error, where + ": \"states\" must be a non-empty array");
        for (const JsonValue& s : states->items()) {
            const JsonValue* name = s.Find("name");
            if (!s.isObject() || !name || !name->isString() || name->asString().empty())
                return Fail(error, where + ": every state needs a \"name\"");
            State state;
            state.name = name->asString();
            std::string sw = where + ", state \"" + state.name + "\"";
            // A path is kept as text, so a wrong one passes parsing and only shows in ClipOf. An
            // object is parsed at once, so a mistake inside it fails the whole controller. Null or
            // no key gives a state without a clip.
            const JsonValue* clip = s.Find("clip");
            if (clip && clip->isString()) {
                state.clipPath = clip->asString();
            } else if (clip && clip->isObject()) {
                std::string clipError;
                state.inlineClip = AnimationClip::FromJson(*clip, clipError);
                if (!state.inlineClip) return Fail(error, sw + ", clip: " + clipError);
            } else if (clip && !clip->isNull()) {
                return Fail(error, sw + ": \"clip\" must be a resource path or a clip object");
            }
            if (!ReadFloat(s.Find("speed"), state.speed)) return Fail(error, sw + ": \"speed\" must be a number");
            if (const JsonValue* loop = s.Find("loop")) {
                if (!loop->isBool()) return Fail(error, sw + ": \"loop\" must be true or false");
                state.loop = loop->asBool() ? 1 : 0;
            }
            for (const State& other : layer.states)
                if (other.name == state.name) return Fail(error, sw + " is listed twice");
            layer.states.push_back(std::move(state));
        }
        // Searches the layer still being built, which FindState cannot see yet. Call it only after
        // all states are read and before the layer is moved into the controller at the end of the
        // loop.
        auto stateIndex = [&layer](const std::string& n) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        // Without this key the default stays 0, the first state, which exists because an empty
        // list was refused above.
        if (const JsonValue* d = l.Find("defaultState")) {
            layer.defaultState = d->isString() ? stateIndex(d->asString()) : -1;
            if (layer.defaultState < 0) return Fail(error, where + ": \"defaultState\" names no state of the layer");
        }
        if (const JsonValue* transitions = l.Find("transitions")) {
            if (!transitions->isArray()) return Fail(error, where + ": \"transitions\" must be an array");
            for (size_t ti = 0; ti < transitions->size(); ++ti) {
                const JsonValue& t = (*transitions)[ti];
                std::string tw = where + ", transition " + std::to_string(ti);
                const JsonValue* from = t.Find("from");
                const JsonValue* to = t.Find("to");
                if (!t.isObject() || !from || !from->isString() || !to || !to->isString())
                    return Fail(error, tw + ": needs \"from\" (a state or \"*\") and \"to\"");
                Transition tr;
                // Here -1 stands both for any state and for not found, so the check below looks at
                // the text again to tell them apart. With states Idle and Run, "*" to "Run" gives
                // from -1 and to 1; a source spelt "Rnu" also gives -1 but is refused. `to` has no
                // wildcard.
                tr.from = from->asString() == "*" ? -1 : stateIndex(from->asString());
                tr.to = stateIndex(to->asString());
                if ((tr.from < 0 && from->asString() != "*") || tr.to < 0)
                    return Fail(error, tw + ": \"from\" or \"to\" names no state of the layer");
                if (const JsonValue* conds = t.Find("conditions")) {
                    if (!conds->isArray()) return Fail(error, tw + ": \"conditions\" must be an array");
                    for (const JsonValue& c : conds->items()) {
                        const JsonValue* p = c.Find("parameter");
                        Condition cond;
                        // A missing name, a non-string name and an undeclared one all give -1 and
                        // share one error. The stored index relies on the parameter list keeping
                        // its order afterwards.
                        cond.parameter = p && p->isString() ? ctl->FindParameter(p->asString()) : -1;
                        if (!c.isObject() || cond.parameter < 0)
                            return Fail(error, tw + ": a condition names no declared parameter");
                        if (const JsonValue* v = c.Find("value")) {
                            if (!v->isBool()) return Fail(error, tw + ": a condition's \"value\" must be true or false");
                            cond.value = v->asBool();
                        }
                        tr.conditions.push_back(cond);
                    }
                }
                if (const JsonValue* h = t.Find("hasExitTime")) {
                    if (!h->isBool()) return Fail(error, tw + ": \"hasExitTime\" must be true or false");
                    tr.hasExitTime = h->asBool();
                }
                if (!ReadFloat(t.Find("exitTime"), tr.exitTime) || !ReadFloat(t.Find("offset"), tr.offset))
                    return Fail(error, tw + ": \"exitTime\" and \"offset\" must be numbers");
                // Nothing would hold such a transition back. An empty "conditions" array counts as
                // having none.
                if (!tr.hasExitTime && tr.conditions.empty())
                    return Fail(error, tw + ": a transition needs conditions or an exit time");
                layer.transitions.push_back(std::move(tr));
            }
        }
        ctl->layers.push_back(std::move(layer));
    }
    // Without this loop a misspelt top-level key would be ignored silently. "name" is accepted
    // although nothing here reads it; keys further down are not covered.
    for (const auto& member : doc.members())
        if (member.first != "parameters" && member.first != "layers" && member.first != "name")
            return Fail(error, "unknown controller key \"" + member.first + "\"");
    return ctl;
}
