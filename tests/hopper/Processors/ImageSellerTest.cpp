/*
 * Checks when income is credited if it is shown as an icon flying to the HUD: on arrival, at once
 * when there is no target icon, and a single time when the flight is cut short. The fixture links
 * a money variable, an animator with its icon pool and a HUD icon that registers itself with that
 * animator. MakeSeller adds a shop on top, whose timer takes goods from the counter, throws them
 * and then starts the flight. The tests step time by hand and look at the money on either side of
 * each stage.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hopper/Economy/AnimatedResourceEntity.h"
#include "hopper/Economy/FloatingImageResourceAnimator.h"
#include "hopper/Economy/ResourceTargetImage.h"
#include "hopper/Helpers/UIUtil.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Processors/SellerFloatingImage.h"
#include "tests/hopper/EconomyFixture.h"

namespace {
using namespace economytest;
using Hopper::Economy::AnimatedResourceEntity;
using Hopper::Economy::AnimatedResourceEntityPool;
using Hopper::Economy::FloatingImageResourceAnimator;
using Hopper::Economy::ResourceTargetImage;
using Hopper::Processors::Sellers::SellerFloatingImage;
using Hopper::Processors::Sellers::SellerFloatingImageDefinition;

// The HUD: a canvas with the money icon the flying icons head for.
class ImageSellerTest : public EconomyTest {
protected:
    ImageSellerTest() {
        money = std::make_shared<Data::IntVariable>("Money", "Money", 0);
        animator = std::make_shared<FloatingImageResourceAnimator>();
        animator->_resource = money;
        // A whole flight lasts 1.3 times this, so 0.65 s.
        animator->_visualizationDuration = 0.5f;
        animator->animatedResourceEntityPool = std::make_shared<AnimatedResourceEntityPool>();
        animator->animatedResourceEntityPool->Behaviour = engine::Prefab("Icon", [] {
            auto* go = engine::GameObject::Create("Icon");
            go->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
            go->AddComponent<engine::Image>();
            go->AddComponent<AnimatedResourceEntity>();
            return go;
        });
        auto* canvas = engine::GameObject::Create("Hud");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        icon = engine::GameObject::Create("Coin", canvas->transform());
        icon->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
        auto* target = icon->AddComponent<ResourceTargetImage>();
        target->floatingImageResourceAnimator = animator;
        target->SetEnabled(false); // registers when enabled, now that it knows its animator
        target->SetEnabled(true);
    }
    // Fills stock as well, which is null until this has run, so call it before giving goods to the
    // counter.
    SellerFloatingImage* MakeSeller(std::vector<Items::ItemDefinitionPtr> sellable) {
        auto def = std::make_shared<SellerFloatingImageDefinition>();
        // The seller shares the fixture's animator, so its icons head for the fixture's HUD icon
        // and its income lands in money.
        def->FloatingImageResourceAnimator = animator;
        def->SellableItemDefinitions = std::move(sellable);
        def->JumpDuration = 0.2f;
        auto* go = engine::GameObject::Create("Shop");
        auto* seller = go->AddComponent<SellerFloatingImage>();
        seller->_definition = def;
        stock = MakeInventory("Counter");
        seller->_inventory = stock;
        auto* timer = go->AddComponent<Interactables::Timer>();
        timer->_duration = 0.1f;
        seller->_timer = timer;
        return seller;
    }
    static Items::ItemDefinitionPtr Goods(const char* name, int value) {
        auto d = Definition(name);
        d->Sellable = true;
        d->SellValue = value;
        return d;
    }

    // The animator holds this same variable, so reading it here shows what has been paid.
    std::shared_ptr<Data::IntVariable> money;
    std::shared_ptr<FloatingImageResourceAnimator> animator;
    engine::GameObject* icon = nullptr;
    Storage::Inventory* stock = nullptr;
};

TEST_F(ImageSellerTest, TheIconRegistersWhileEnabled) {
    EXPECT_EQ(animator->ResourceTargetImage.get(), icon->GetComponent<ResourceTargetImage>());
    // Deactivating the object disables its component too, and that has to clear the animator's
    // reference.
    icon->SetActive(false);
    EXPECT_FALSE(animator->ResourceTargetImage);
}

TEST_F(ImageSellerTest, IncomeArrivesWithTheIconOnePointThreeDurationsAfterThePlay) {
    AnimatedResourceEntity* entity = animator->Play({100, 100}, 7);
    ASSERT_NE(entity, nullptr);
    // The flying icon hangs under its target, so the middle of the target is the local origin it
    // flies to.
    EXPECT_TRUE(entity->transform()->IsChildOf(icon->transform()));
    EXPECT_EQ(money->RuntimeValue(), 0);
    // 0.65 - 0.05 = 0.60 s, just short of arrival; the 0.1 s further down takes it to 0.70 s, just
    // past.
    Advance(0.5 * 1.3 - 0.05); // still on its way
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_TRUE(entity->pending());
    Advance(0.1);
    EXPECT_EQ(money->RuntimeValue(), 7);
    // The icon is handed back to the pool on arrival, ready to be used again.
    EXPECT_EQ(animator->animatedResourceEntityPool->IdleCount(), 1u);
    EXPECT_EQ(entity->transform()->localScale(), engine::Vector3(1)); // whole again for the next flight
}

TEST_F(ImageSellerTest, AnIconTakenAwayOnTheWayStillPaysOnce) {
    AnimatedResourceEntity* entity = animator->Play({100, 100}, 5);
    ASSERT_NE(entity, nullptr);
    // 0.2 s of a 0.65 s flight, so the income is still pending when the icon goes.
    Advance(0.2);
    icon->SetActive(false); // the HUD is hidden mid-flight
    EXPECT_EQ(money->RuntimeValue(), 5);
    // Runs well past the time the flight would have ended; a second payment would show here as 10.
    Advance(1.0);
    EXPECT_EQ(money->RuntimeValue(), 5);
}

TEST_F(ImageSellerTest, WithoutAnIconTheIncomeIsPaidAtOnce) {
    icon->SetActive(false);
    // A null result means that nothing is flying, so a caller must not count on getting an entity
    // back.
    EXPECT_EQ(animator->Play({10, 10}, 9), nullptr);
    EXPECT_EQ(money->RuntimeValue(), 9);
}

TEST_F(ImageSellerTest, TheSellerPaysWhenTheIconReachesTheHud) {
    auto a = Goods("Notebook", 15);
    SellerFloatingImage* seller = MakeSeller({a});
    int heard = 0;
    // Counts a sale only if both the item and the price match, so a wrong argument leaves heard at
    // 0.
    seller->ItemSold.Add(
        [&](const Items::ItemDefinition* d, int value) { heard += d == a.get() && value == 15; });
    Give(stock, a, 1);
    // The timer's period, the throw (0.2 s), then the flight (1.3 x 0.5 s).
    Advance(0.1 + 0.2 + 0.1);
    // The sale is counted and announced when the throw lands, at about 0.3 s, while the money
    // waits for the icon. The flight then ends at about 0.95 s, between this check at 0.4 s and
    // the last one at 1.05 s.
    EXPECT_EQ(seller->sold(), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(money->RuntimeValue(), 0);
    Advance(0.65);
    EXPECT_EQ(money->RuntimeValue(), 15);
}

// MoveUI: out to the point while growing (0.3 d), then into the parent's middle while shrinking to half.
TEST_F(ImageSellerTest, MoveUiGoesOutThenIntoTheMiddle) {
    auto* go = engine::GameObject::Create("Piece", icon->transform());
    go->AddComponent<engine::RectTransform>();
    // Starting from nothing makes the growth on the way out measurable.
    go->transform()->SetLocalScale(engine::Vector3(0));
    bool done = false;
    Hopper::Helpers::UIUtil::MoveUI(go->transform(), {80, 0, 0}, 1.0f, [&] { done = true; });
    // With a duration of 1 the outward part takes 0.3 s, so the piece should now be at x 80 and at
    // full size.
    Advance(0.3);
    EXPECT_NEAR(go->transform()->localPosition().x, 80, 0.5f);
    EXPECT_NEAR(go->transform()->localScale().x, 1, 0.02f);
    EXPECT_FALSE(done);
    // The second part takes the remaining 1.0 s, 1.3 s in all, and only its end calls the
    // callback.
    Advance(1.0);
    EXPECT_TRUE(done);
    EXPECT_NEAR(go->transform()->localPosition().x, 0, 0.01f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 0.01f);
}

} // namespace
