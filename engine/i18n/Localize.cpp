/*
 * Keeps the Text on the same object showing a prefix plus the translated term. Setters store their
 * value and call OnLocalize, which also runs on enabling and on each language change while
 * subscribed.
 */
#include "engine/i18n/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    OnLocalize();
}

void Localize::SetParameterValue(std::string_view name, std::string value, bool localize) {
    auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    if (it != params_.end())
        it->second = std::move(value);
    else
        params_.emplace_back(std::string(name), std::move(value));
    // Passing false lets several parameters be set before one refresh.
    if (localize) OnLocalize();
}

void Localize::SetPrefix(std::string prefix) {
    prefix_ = std::move(prefix);
    OnLocalize();
}

void Localize::ClearParameters() {
    params_.clear();
    OnLocalize();
}

std::string Localize::Translation() const {
    if (term_.empty()) return {};
    return LocalizationManager::GetTranslation(term_, params_);
}

void Localize::OnLocalize() {
    if (term_.empty()) return; // an unset term leaves the authored text alone
    // Without a Text on the object, nothing is written.
    if (Text* text = GetComponent<Text>()) text->SetText(prefix_ + Translation());
}

void Localize::OnEnable() {
    languageSub_ =
        Subscription(LocalizationManager::languageChanged(), [this](const std::string&) { OnLocalize(); });
    // Catches up with language changes missed while disabled.
    OnLocalize();
}

void Localize::OnDisable() {
    // The callback captures this, so the subscription must not outlive the component.
    languageSub_.Reset();
}

} // namespace engine
