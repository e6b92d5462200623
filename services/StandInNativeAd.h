#pragma once

#include "services/NativeAdHolder.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <random>
#include <string>

namespace engine {
class Canvas;
class GameObject;
class TextMesh3D;
class Text;
} // namespace engine

// The desktop's in-scene native ad: a board in the school whose trigger
// fetches an ad when the teacher walks up to it (once, until re-armed). The
// ad's headline goes on the board, and a small "Sponsored" card with its
// icon (some ads come without one) is up while the teacher stands there.
class StandInNativeAdHolder : public NativeAdHolder {
public:
    engine::Ref<engine::TextMesh3D> headline;
    // Drawn only while the teacher stands there; its layout stays awake meanwhile.
    engine::Ref<engine::Canvas> card;
    engine::Ref<engine::Text> cardText;
    double fillRate = 0.9;
    double loadSeconds = 1.5; // real time
    double iconRate = 0.5;    // chance that an ad has an icon
    double revenue = 0.002;
    std::uint64_t seed = 1;

    void ResetFetchCondition() override { armed_ = true; }
    std::string FetchConditionName() const override { return "the native ad's fetch on entering its board"; }
    bool armed() const { return armed_; }
    bool loaded() const { return loaded_; }

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Fetch();
    void ShowCard();
    std::mt19937_64 rng_{1};
    bool armed_ = true, loaded_ = false, inside_ = false;
    int shown_ = 0;
};
