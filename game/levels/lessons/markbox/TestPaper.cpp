/*
 * Runs the marking of one paper from fresh boxes to the verdict. SetUp fills the boxes and starts
 * a timer, StartToMark opens the box at currentMark, and Mark records the answer, moves
 * currentMark on and calls StartToMark again; past the last box that call checks the paper
 * instead. CheckMarks then shows the verdict and, after two chained delays, reports it to the
 * level. marking_ gates the input, so a tap counts only while a box is open. Delayed steps hold a
 * Ref to the paper and test it before use.
 */
#include "game/levels/lessons/markbox/TestPaper.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/HapticFeedbackManager.h"
#include <algorithm>

namespace {

HapticFeedbackManager* Haptics() {
    return HapticFeedbackManager::Instance.get();
}

template <class C> void Show(const engine::Ref<C>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

void TestPaper::SetUp() {
    // A wait left over from the paper before would let PaperArrived open this one ahead of its own
    // delay.
    waitingForPaper_ = false;
    Show(perfectMarking, false);
    Show(badMarking, false);
    Show(greenFade, false);
    marking_ = false;
    const int n = boxCount();
    for (int i = 0; i < static_cast<int>(markImages.size()); ++i) {
        MarkImage* box = markImages[i].get();
        if (!box) continue;
        // The paper shows only as many boxes as this sheet has.
        box->gameObject()->SetActive(i < n);
        // Boxes past the sheet's last answer have no entry in testSheetAnswers, so they must be
        // skipped before the lookup.
        if (i >= n) continue;
        const TestSheetAnswerData& answer = testData.testSheetAnswers[i];
        box->Clear();
        Show(box->redFade, false);
        if (box->iconImg) {
            Show(box->iconImg, !answer.img.empty());
            if (!answer.img.empty()) box->iconImg->SetSprite(answer.img);
        }
        if (box->textImage) {
            Show(box->textImage, !answer.labelImg.empty());
            if (!answer.labelImg.empty()) box->textImage->SetSprite(answer.labelImg);
        }
        if (box->text) {
            Show(box->text, !answer.label.empty());
            if (!answer.label.empty()) box->text->SetTerm(answer.label);
        }
    }
    if (n > static_cast<int>(markImages.size()))
        engine::Log::Error("TestPaper: the paper has " + std::to_string(n) + " boxes but shows only " +
                               std::to_string(markImages.size()),
                           this);
    engine::Tweens::DelayedCall(kStartToMarkDelay, [self = engine::Ref<TestPaper>(this)] {
        if (self) self->StartToMark();
    }).SetTarget(this);
}

void TestPaper::StartToMark() {
    const int n = boxCount();
    if (currentMark < n) {
        // The tick and cross come alive only once the paper is in front of the
        // teacher, never while it is still flying in.
        if (level && !level->paperShown()) {
            // Returning before marking_ is set keeps taps ignored until PaperArrived calls this
            // method again.
            waitingForPaper_ = true;
            return;
        }
        if (currentMark >= 0 && currentMark < static_cast<int>(markImages.size()) && markImages[currentMark])
            Show(markImages[currentMark]->border, true);
        marking_ = true;
        if (!(level && level->IsTutorialNow())) Show(buttons, true);
        return;
    }
    marking_ = false;
    CheckMarks();
    Show(buttons, false);
    // SetUp does not touch currentMark; the next paper starts at its first box because of this
    // reset.
    currentMark = 0;
}

void TestPaper::PaperArrived() {
    if (!waitingForPaper_) return;
    waitingForPaper_ = false;
    StartToMark();
}

void TestPaper::RightButton() {
    Mark(true);
}

void TestPaper::WrongButton() {
    Mark(false);
}

void TestPaper::Mark(bool right) {
    // A tap while no box waits (verdict showing, paper on its way) marks nothing.
    if (!marking_ || currentMark < 0 || currentMark >= boxCount() ||
        currentMark >= static_cast<int>(markImages.size()) || !markImages[currentMark])
        return;
    // Closed first, so a second tap cannot mark the same box; StartToMark opens the marking again
    // for the next one.
    marking_ = false;
    if (Haptics()) Haptics()->TapPeekVibrate();
    SoundManager::PlayButtonClick();
    // The hint just used goes at once: its button must not mark the next box
    // before the next hint replaces it.
    if (level && level->IsTutorialNow()) {
        Show(level->wrongTutorial, false);
        Show(level->rightTutorial, false);
    }
    MarkImage* box = markImages[currentMark].get();
    Show(box->border, false);
    Show(right ? box->tick : box->cross, true);
    // Must be stored before StartToMark, which after the last box runs CheckMarks at once and
    // reads the marks.
    box->mark = right;
    currentMark += 1;
    StartToMark();
    CheckTutorial();
    if (MarkImage* first = markImages.empty() ? nullptr : markImages[0].get())
        SoundManager::PlaySfx(right ? first->checkMarkAudioClip : first->crossAudioClip);
}

// Moves past the waiting box without storing a mark, so CheckMarks will compare whatever mark the
// box already holds.
void TestPaper::MarkNext() {
    currentMark += 1;
    StartToMark();
}

void TestPaper::CheckMarks() {
    // Ticks and crosses count the marks as given, right or wrong; only allcorrect depends on the
    // key.
    int ticks = 0, crosses = 0;
    bool allcorrect = true;
    const int n = std::min(boxCount(), static_cast<int>(markImages.size()));
    for (int i = 0; i < n; ++i) {
        MarkImage* box = markImages[i].get();
        if (!box) continue;
        const bool agrees = box->mark == testData.testSheetAnswers[i].isCorrect;
        // allcorrect is still true only at the first disagreement, so the paper shakes once
        // however many boxes are wrong. A paper 800 wide shakes with strength 0.025 * 800 = 20.
        if (!agrees && allcorrect) {
            // The strength is a fraction of the paper's width, so the shake reads the same at any size.
            float width = 1;
            if (auto* rect = GetComponent<engine::RectTransform>()) width = rect->rect().width;
            engine::DOShakePosition(transform(), kShakeSeconds, kShakeStrength * width, 10, 90.0f, true)
                .SetUpdate(true)
                .SetTarget(this);
        }
        if (!agrees) allcorrect = false;
        if (box->redFade) {
            // Despite its name, redFade carries both results: green where the mark agrees with the
            // key, red where it does not.
            box->redFade->SetColor(agrees ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
            Show(box->redFade, true);
        }
        if (box->mark)
            ++ticks;
        else
            ++crosses;
    }
    Show(greenFade, allcorrect);

    const bool single = boxCount() == 1;
    // 2 ticks and 1 cross is happy, 2 and 2 is not, whether or not the marks agree with the key.
    const bool isHappy = crosses < ticks;
    auto self = engine::Ref<TestPaper>(this);
    // A perfect paper shows its verdict after 0.25 s and reports to the level 0.5 s later, 0.75 s
    // in all; a bad one takes 0.5 + 1.0 = 1.5 s.
    engine::Tweens::DelayedCall(allcorrect ? 0.25f : 0.5f, [self, allcorrect, isHappy, ticks, single] {
        if (!self) return;
        MarkTheBoxLevel* lvl = self->level.get();
        if (allcorrect) {
            Show(self->perfectMarking, true);
            if (Haptics()) Haptics()->TapPopVibrate();
            if (MedalsManager::instance) MedalsManager::instance->IncreaseCount(MedalType::HonorMedal, 1);
            if (lvl) SoundManager::PlaySfx(lvl->perfectMarkingAudioClip);
        } else {
            Show(self->badMarking, true);
            if (Haptics()) Haptics()->TapNopeVibrate();
            if (lvl) {
                SoundManager::PlaySfx(lvl->badMarkingAudioClip);
                Show(lvl->FineText, true);
                // Charged once per paper, not once per wrong box.
                if (lvl->levelCompletePanel) lvl->levelCompletePanel->fineValue += kFine;
            }
        }
        engine::Tweens::DelayedCall(allcorrect ? 0.5f : 1.0f, [self, allcorrect, isHappy, ticks, single] {
            if (self && self->level) self->level->PaperMarked(allcorrect, isHappy, ticks, single);
        }).SetTarget(self.get());
    }).SetTarget(this);
    CheckTutorial();
}

void TestPaper::CheckTutorial() {
    // The state is read when the timer fires, not when it is set, so the hint follows the box that
    // is current by then.
    engine::Tweens::DelayedCall(0.3f, [self = engine::Ref<TestPaper>(this)] {
        if (!self) return;
        MarkTheBoxLevel* lvl = self->level.get();
        if (!lvl) return;
        const int n = self->boxCount();
        const int i = self->currentMark;
        if (lvl->IsTutorialNow()) {
            Show(lvl->wrongTutorial, false);
            Show(lvl->rightTutorial, false);
            if (lvl->currentTutorialIndex <= 2 && i >= 0 && i < n)
                Show(self->testData.testSheetAnswers[i].isCorrect ? lvl->rightTutorial : lvl->wrongTutorial,
                     true);
            // Each tutorial pass up to index 2 adds one. Counting from 0, the passes at 0, 1 and 2
            // can show a hint and the pass at 3 ends the tutorial and stores that.
            if (lvl->currentTutorialIndex > 2) {
                if (GameManager* gm = GameManager::Instance.get()) gm->IsTutorial(false);
                engine::PlayerPrefs::SetInt(PrefKeys::Tutorial, 1);
                // The hints carried the marking so far; boxes still waiting need the buttons.
                if (self->marking_) Show(self->buttons, true);
            } else {
                lvl->currentTutorialIndex += 1;
            }
        } else if (lvl->currentTutorialIndex <= 2) {
            Show(lvl->wrongTutorial, false);
            Show(lvl->rightTutorial, false);
        }
    }).SetTarget(this);
}
