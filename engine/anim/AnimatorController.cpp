/*
 * Turns JSON text into a controller that animators read but cannot change. Names are hashed and
 * resolved to list indices while loading, so a running animator follows indices instead of
 * searching for text. Load fetches the text and logs failures; FromJson does the parsing and
 * reports the first bad field through its error string. Helpers signal bad input by throwing, and
 * no exception derived from std::exception leaves the parsing block.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine {

int StringToHash(std::string_view name) {
    // Unsigned arithmetic wraps on overflow, which the hash relies on; in a signed int that would
    // be undefined behaviour.
    std::uint32_t h = 2166136261u;
    // Bytes above 127 must not turn negative, or the result would depend on whether char is
    // signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

using nlohmann::json;

// Carries a message that starts with the field's path, such as states[0].length, up to the handler
// in FromJson.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Matching is case-sensitive: 'int' in the third parameter fails with the path parameters[2].type.
AnimatorParameterType ParseType(const std::string& s, const std::string& where) {
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    throw BadField(where + ".type: unknown parameter type '" + s + "'");
}

AnimatorConditionMode ParseMode(const std::string& s, const std::string& where) {
    if (s == "If") return AnimatorConditionMode::If;
    if (s == "IfNot") return AnimatorConditionMode::IfNot;
    if (s == "Greater") return AnimatorConditionMode::Greater;
    if (s == "Less") return AnimatorConditionMode::Less;
    if (s == "Equals") return AnimatorConditionMode::Equals;
    if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
    throw BadField(where + ".mode: unknown condition mode '" + s + "'");
}

// A missing key takes the fallback if there is one, but a present key of the wrong type fails even
// then.
template <class T>
T Field(const json& j, const char* key, const std::string& where, std::optional<T> fallback = {}) {
    if (!j.contains(key)) {
        if (fallback) return *fallback;
        throw BadField(where + "." + key + ": missing");
    }
    try {
        return j.at(key).get<T>();
    } catch (const json::exception&) {
        throw BadField(where + "." + key + ": wrong type");
    }
}

} // namespace

// Builds into a local controller that is returned only when every check has passed; both handlers
// drop the half-built one. Parameters and states come before transitions, which look both up by
// name.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                       std::string name, std::string* error) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    try {
        const json j = json::parse(text);
        if (!j.is_object()) throw BadField("top level: not an object");
        if (j.contains("parameters")) {
            for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
                const json& p = j["parameters"][i];
                const std::string where = "parameters[" + std::to_string(i) + "]";
                AnimatorParameter param;
                param.name = Field<std::string>(p, "name", where);
                param.nameHash = StringToHash(param.name);
                param.type = ParseType(Field<std::string>(p, "type", where), where);
                // Lookup is by hash alone, so two different names with the same hash count as
                // duplicates too.
                if (c->FindParameter(param.nameHash) >= 0)
                    throw BadField(where + ".name: duplicate '" + param.name + "'");
                if (p.contains("default")) {
                    const json& d = p["default"];
                    if (d.is_boolean())
                        param.defaultBool = d.get<bool>();
                    else if (d.is_number()) {
                        // A number fills both fields whatever the declared type: 2.7 is kept as a
                        // float and cut to 2 for the int.
                        param.defaultFloat = d.get<float>();
                        param.defaultInt = d.get<int>();
                    } else
                        throw BadField(where + ".default: wrong type");
                }
                // The size before the push is the index the new entry will get.
                c->parameterByHash_.emplace(param.nameHash, static_cast<int>(c->parameters_.size()));
                c->parameters_.push_back(param);
            }
        }
        // at() throws when the key is absent, and the general handler below turns that into the
        // error message.
        const json& states = j.at("states");
        if (!states.is_array() || states.empty()) throw BadField("states: need at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string where = "states[" + std::to_string(i) + "]";
            AnimatorStateDef s;
            s.name = Field<std::string>(states[i], "name", where);
            s.nameHash = StringToHash(s.name);
            s.length = Field<float>(states[i], "length", where, 1.0f);
            s.loop = Field<bool>(states[i], "loop", where, false);
            s.speed = Field<float>(states[i], "speed", where, 1.0f);
            // Animator::Step divides by the length.
            if (!(s.length > 0)) throw BadField(where + ".length: must be above 0");
            if (c->FindState(s.nameHash) >= 0) throw BadField(where + ".name: duplicate '" + s.name + "'");
            c->stateByHash_.emplace(s.nameHash, static_cast<int>(c->states_.size()));
            c->states_.push_back(s);
        }
        // With no defaultState given, the first state in the list is used.
        const std::string def = Field<std::string>(j, "defaultState", "top level", c->states_[0].name);
        c->defaultState_ = c->FindState(StringToHash(def));
        if (c->defaultState_ < 0) throw BadField("defaultState: no state '" + def + "'");

        // Every state gets a list, even if it stays empty, because TransitionsFrom indexes without
        // a check.
        c->fromState_.assign(c->states_.size(), {});
        if (j.contains("transitions")) {
            for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
                const json& t = j["transitions"][i];
                const std::string where = "transitions[" + std::to_string(i) + "]";
                AnimatorTransition tr;
                const std::string from = Field<std::string>(t, "from", where);
                const std::string to = Field<std::string>(t, "to", where);
                // "Any" is reserved here: it maps to -1, the same value a failed lookup gives, so
                // the check below compares the text as well. A state named "Any" could be entered
                // but not used as a source.
                tr.from = from == "Any" ? -1 : c->FindState(StringToHash(from));
                tr.to = c->FindState(StringToHash(to));
                if (from != "Any" && tr.from < 0) throw BadField(where + ".from: no state '" + from + "'");
                if (tr.to < 0) throw BadField(where + ".to: no state '" + to + "'");
                tr.hasExitTime = Field<bool>(t, "hasExitTime", where, false);
                tr.exitTime = Field<float>(t, "exitTime", where, 1.0f);
                tr.canTransitionToSelf = Field<bool>(t, "canTransitionToSelf", where, true);
                if (t.contains("conditions")) {
                    for (std::size_t k = 0; k < t["conditions"].size(); ++k) {
                        const json& cj = t["conditions"][k];
                        const std::string cw = where + ".conditions[" + std::to_string(k) + "]";
                        AnimatorCondition cond;
                        const std::string pname = Field<std::string>(cj, "parameter", cw);
                        // Stored as an index, so Animator::ConditionsHold reads the parameter and
                        // its value without a search.
                        cond.parameter = c->FindParameter(StringToHash(pname));
                        if (cond.parameter < 0)
                            throw BadField(cw + ".parameter: no parameter '" + pname + "'");
                        cond.mode = ParseMode(Field<std::string>(cj, "mode", cw, std::string("If")), cw);
                        cond.threshold = Field<float>(cj, "threshold", cw, 0.0f);
                        tr.conditions.push_back(cond);
                    }
                }
                // Such a transition would pass on every step, so its source state could never
                // last.
                if (tr.conditions.empty() && !tr.hasExitTime)
                    throw BadField(where + ": needs conditions or an exit time");
                const int index = static_cast<int>(c->transitions_.size());
                c->transitions_.push_back(std::move(tr));
                // tr has been moved from, so the source index is read from the stored copy.
                if (c->transitions_.back().from < 0)
                    c->fromAny_.push_back(index);
                else
                    c->fromState_[static_cast<std::size_t>(c->transitions_.back().from)].push_back(index);
            }
        }
    } catch (const BadField& e) {
        if (error) *error = c->name_ + ": " + e.what();
        return nullptr;
    } catch (const std::exception& e) {
        // Catches the JSON library's own errors, such as malformed text.
        if (error) *error = c->name_ + ": " + e.what();
        return nullptr;
    }
    return c;
}

// The resource path doubles as the controller's name, so it shows up in parse errors and in the
// animator's warnings.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    const std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("AnimatorController: cannot read " + std::string(resourcePath));
        return nullptr;
    }
    std::string error;
    auto c = FromJson(*text, std::string(resourcePath), &error);
    if (!c) Log::Error("AnimatorController: " + error);
    return c;
}

int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int nameHash) const {
    auto it = stateByHash_.find(nameHash);
    return it == stateByHash_.end() ? -1 : it->second;
}

} // namespace engine
