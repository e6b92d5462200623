#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/i18n/LocalizationManager.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

// Shows a localization term with its parameters in the Text on the same
// object. The text is written at once when the term or a parameter changes,
// when the component is enabled and whenever the language changes while it
// is enabled.
class Localize : public Component {
public:
    bool wantsUpdate() const override { return false; }

    const std::string& Term() const { return term_; }
    void SetTerm(std::string term);
    void SetParameterValue(std::string_view name, std::string value, bool localize = true);
    void SetParameterValue(std::string_view name, long long value, bool localize = true) {
        SetParameterValue(name, std::to_string(value), localize);
    }
    void SetParameterValue(std::string_view name, int value, bool localize = true) {
        SetParameterValue(name, std::to_string(value), localize);
    }
    const LocalizationParams& parameters() const { return params_; }
    void ClearParameters();
    // Text written in front of the translation (a line number, say); kept across language changes.
    const std::string& prefix() const { return prefix_; }
    void SetPrefix(std::string prefix);

    // Writes the translation into the Text now.
    void OnLocalize();
    std::string Translation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term_;
    std::string prefix_;
    LocalizationParams params_;
    Subscription languageSub_;
};

} // namespace engine
