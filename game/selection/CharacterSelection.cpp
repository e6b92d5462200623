/*
 * Runs the choice between two teachers up to the opening of the first level. In 2D mode a button
 * sets touchedCharacter and confirms at once; in 3D mode Update casts a ray from the click,
 * SelectFigure steps the hit figure forward, and a separate Confirm takes it. Both ways meet in
 * Confirm, which stores the character type and then queues the delayed sound, face and level
 * opening. confirmed_ shuts out further choices until OnEnable clears it.
 */
#include "game/selection/CharacterSelection.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/levels/students/AnimParams.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "services/FBAnalytics.h"
#include "services/ZPRemoteConfig.h"

namespace {

engine::GameObject* ObjectOf(const engine::Ref<Teacher>& t) {
    return t ? t->gameObject() : nullptr;
}

} // namespace

Teacher* CharacterSelection::CurrentTeacher() const {
    return CurrentTeacherOf(maleTeach.get(), femaleTeach.get());
}

// Null when no teacher is current, as with CurrentUnlockingSkin, so callers must test the result.
const Skin* CharacterSelection::CurrentSkin() const {
    Teacher* t = CurrentTeacher();
    return t ? t->CurrentSkin() : nullptr;
}

const Skin* CharacterSelection::CurrentUnlockingSkin() const {
    Teacher* t = CurrentTeacher();
    return t ? t->CurrentUnlockingSkin() : nullptr;
}

void CharacterSelection::OnEnable() {
    confirmed_ = false;
}

void CharacterSelection::Start() {
    // On a first run the language panel reveals the view when it closes.
    if (Settings::LanguageSet())
        engine::Tweens::DelayedCall(1.0f, [self = engine::Ref<CharacterSelection>(this)] {
            // The panel may be gone when the second is up, so the call holds a Ref and tests it.
            if (self) self->Reveal();
        }).SetTarget(this);
    // The standing places are taken from the scene before a tap can move a figure; the front place
    // lies one forward vector ahead of each.
    if (maleTeach) {
        engine::Transform* t = maleTeach->transform();
        maleBackPos = t->position();
        maleFrontPos = maleBackPos + t->forward();
    }
    if (femaleTeach) {
        engine::Transform* t = femaleTeach->transform();
        femaleBackPos = t->position();
        femaleFrontPos = femaleBackPos + t->forward();
    }
}

// UiMode true shows the panel and turns the 3D camera object off; false does the reverse.
void CharacterSelection::Reveal() {
    if (cam) cam->gameObject()->SetActive(!UiMode);
    if (characterSelectionPanel) characterSelectionPanel->SetActive(UiMode);
}

// Used by Update so that a tap meant for the language canvas does not also pick a figure behind
// it.
bool CharacterSelection::LanguagePanelShown() const {
    return Settings::instance && Settings::instance->languageCanvas &&
           Settings::instance->languageCanvas->enabled();
}

// Casts through the game manager's main camera, not through cam. Null covers a missing manager or
// camera, a miss, and a hit on something that belongs to neither figure.
engine::GameObject* CharacterSelection::FigureUnder(engine::Vector2 screenPoint) const {
    GameManager* gm = GameManager::Instance.get();
    engine::Camera* camera = gm && gm->mainCam ? gm->mainCam->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit) || !hit.collider)
        return nullptr;
    // The collider may sit on a child of the figure, so its ancestry is tested as well as the
    // figure's own transform.
    engine::Transform* hitT = hit.collider->transform();
    for (engine::GameObject* figure : {ObjectOf(maleTeach), ObjectOf(femaleTeach)})
        if (figure && (hitT == figure->transform() || hitT->IsChildOf(figure->transform()))) return figure;
    return nullptr;
}

void CharacterSelection::Update() {
    // The 3D choice only: in the 2D mode the panel's buttons choose.
    if (UiMode || confirmed_ || !engine::Input::GetMouseButtonDown(0) || LanguagePanelShown()) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    if (engine::GameObject* figure = FigureUnder({p.x, p.y})) SelectFigure(figure);
}

// Holds the animator flag up for as long as the move lasts and lowers it on completion. A figure
// without an animator still moves. boolName is captured as a bare pointer, so it must outlive the
// tween.
void CharacterSelection::Step(engine::GameObject* figure, const engine::Vector3& to, const char* boolName) {
    Teacher* teacher = figure->GetComponent<Teacher>();
    engine::Animator* animator = teacher ? teacher->animator.get() : nullptr;
    if (animator) animator->SetBool(boolName, true);
    engine::DOMove(figure->transform(), to, kStepDuration)
        .OnComplete([a = engine::Ref<engine::Animator>(animator), boolName] {
            if (a) a->SetBool(boolName, false);
        });
}

// The first tap brings a figure forward and shows the confirm button. A tap on the other one swaps
// them: male, then female, sends the male back to maleBackPos while the female advances.
void CharacterSelection::SelectFigure(engine::GameObject* figure) {
    if (!figure || confirmed_) return;
    const bool male = figure == ObjectOf(maleTeach);
    if (!male && figure != ObjectOf(femaleTeach)) return;
    if (touchedCharacter.get() == figure) return; // the remembered figure again: nothing
    SoundManager::PlayButtonClick();
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->TapNopeVibrate();

    Step(figure, male ? maleFrontPos : femaleFrontPos, AnimParams::Forward);
    if (engine::GameObject* old = touchedCharacter.get())
        Step(old, old == ObjectOf(maleTeach) ? maleBackPos : femaleBackPos, AnimParams::Backward);
    else if (confirmButton)
        confirmButton->SetActive(true);
    // Overwritten last, because the lines above still read it as the previous figure.
    touchedCharacter = figure;
}

// The button path skips the step forward. The guard comes before the assignment so that a late
// press cannot change touchedCharacter after a confirm.
void CharacterSelection::MaleButton() {
    if (confirmed_) return;
    touchedCharacter = ObjectOf(maleTeach);
    Confirm();
}

void CharacterSelection::FemaleButton() {
    if (confirmed_) return;
    touchedCharacter = ObjectOf(femaleTeach);
    Confirm();
}

void CharacterSelection::Confirm() {
    // A second confirm would open a second first level.
    if (confirmed_) return;
    engine::GameObject* chosen = touchedCharacter.get();
    if (!chosen) {
        engine::Log::Warning("CharacterSelection: Confirm with no teacher chosen; ignored", this);
        return;
    }
    // Set only after the check for an empty choice, so a confirm that came too early can be
    // repeated once a figure is picked.
    confirmed_ = true;
    if (ZPRemoteConfig::characterSelectInter) AdsManager::ShowInterstitilAd("CharacterSelection", true);
    SoundManager::PlaySfx(confirmAudioClip);
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->TapPopVibrate();
    if (confirmButton)
        if (auto* b = confirmButton->GetComponent<engine::Button>()) b->SetInteractable(false);
    FBAnalytics::CustomEvent("Teacher_Confirmed");

    const bool male = chosen == ObjectOf(maleTeach);
    // Stored now, ahead of the delayed level opening, so the choice is already in place when
    // CharacterSelected runs.
    GameData::SetCharacterType(male ? CharacterType::Male : CharacterType::Female);

    Teacher* teacher = chosen->GetComponent<Teacher>();
    if (teacher) {
        if (teacher->animator) teacher->animator->SetTrigger(AnimParams::Happy);
        teacher->SetExpression(Expression::Shocked);
    }
    engine::Ref<Teacher> ref(teacher);
    SoundClip hurray = male ? maleHurrayAudioClip : femaleHurrayAudioClip;
    // The three delays all count from this moment, not from one another: the happy face replaces
    // the shocked one 0.1 s after the cheer starts.
    engine::Tweens::DelayedCall(kHurrayDelay, [hurray] { SoundManager::PlaySfx(hurray); }).SetTarget(this);
    engine::Tweens::DelayedCall(kHappyDelay, [ref] {
        if (ref) ref->SetExpression(Expression::Happy);
    }).SetTarget(this);
    engine::Tweens::DelayedCall(kOpenLevelDelay, [] {
        if (GameManager::Instance) GameManager::Instance->CharacterSelected();
    }).SetTarget(this);
}
