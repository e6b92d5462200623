/*
 * Lets the user draw strokes on objects under the pointer and matches each drawing against gesture
 * templates. Start fills the training set. Update casts a ray through the pointer, opens a stroke
 * on a press and adds points while the button is held over the same object; points and lines are
 * kept per object in two maps. Once points stop coming, Update starts a routine that waits again
 * and calls Recognize, which classifies the points, colours the lines and raises Recognized.
 * currentSprite carries the target between these steps, and isRecognizing holds back a second
 * routine while one is pending.
 */
#include "game/levels/lessons/gesture/GestureRecognition.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/levels/lessons/gesture/GestureIO.h"

#include <cstdio>

namespace {

constexpr float kDrawDistance = 10.0f; // world points are taken this far in front of the camera
constexpr float kLineLift = 0.5f;      // strokes float this much in front of their target
// Same tolerance as the engine's routine waits, so a pause of whole frames
// ends on the frame it should despite rounding in the time sums.
constexpr double kTimeEpsilon = 1e-9;

std::string FormatScore(double score) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", score);
    return buffer;
}

// PointsOn returns a reference, so its "nothing there" answer needs an object that outlives the
// call.
const std::vector<PDollar::Point> kNoPoints;

} // namespace

std::vector<PDollar::Gesture> GestureRecognition::LoadTrainingSet() {
    std::vector<PDollar::Gesture> set = PDollar::GestureIO::LoadFolder(kGestureSetFolder);
    engine::Log::Info("Loaded gestures: " + std::to_string(set.size()));
    return set;
}

void GestureRecognition::Start() {
    std::vector<PDollar::Gesture> loaded = PDollar::GestureIO::LoadFolder(kGestureSetFolder);
    // Appended, not assigned: templates already in trainingSet stay in front, and the logged total
    // includes them.
    trainingSet.insert(trainingSet.end(), std::make_move_iterator(loaded.begin()),
                       std::make_move_iterator(loaded.end()));
    engine::Log::Info("Loaded gestures: " + std::to_string(trainingSet.size()), this);
}

void GestureRecognition::OnDisable() {
    // Deactivation stops the pending routine; without this the flag would
    // stay set and no drawing would ever be recognized again.
    isRecognizing = false;
}

void GestureRecognition::Update() {
    if (!SelfChecking) return;

    if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButton(0)) {
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            engine::Log::WarningOnce("GestureRecognition.camera", "GestureRecognition: no main camera", this);
        } else {
            const engine::Vector3 screen = engine::Input::mousePosition();
            engine::RaycastHit hit;
            const bool hitSomething =
                engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit, engine::Physics::kInfinity,
                                         spriteLayer.value) &&
                hit.collider;
            engine::GameObject* target = hitSomething ? hit.collider->gameObject() : nullptr;
            // BeginStroke runs before the test below, so the frame of the press already adds the
            // stroke's first point.
            if (engine::Input::GetMouseButtonDown(0) && target) BeginStroke(target);
            // Dragging onto another object adds nothing; coming back with the button still down
            // continues the same stroke. After the pause check has reset currentSprite, a new
            // press is needed.
            if (target && currentSprite == target && currentLineRenderer) {
                const engine::Vector3 world =
                    cam->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, kDrawDistance));
                AddStrokePoint(world, target->transform()->position().z);
            }
        }
    }

    // A button held still over the target keeps adding points and so keeps renewing
    // lastStrokeTime. The pause counts twice, here and in the routine: with gestureCompleteTime 1
    // and the last point at 10, the routine starts at about 11 and recognizes at about 12.
    // Resetting currentSprite keeps the same drawing from starting another routine.
    if (currentSprite && !isRecognizing &&
        engine::Time::time() - lastStrokeTime + kTimeEpsilon >= gestureCompleteTime) {
        StartCoroutine(RecognizeAfterPause(currentSprite));
        currentSprite.Reset();
    }
}

// The target is taken by value because Update resets currentSprite right after the start; a
// reference to it would be empty once the wait is over.
engine::Routine GestureRecognition::RecognizeAfterPause(engine::Ref<engine::GameObject> target) {
    isRecognizing = true;
    co_await engine::wait::Seconds(gestureCompleteTime);
    // Strokes cleared while the routine waited leave nothing to recognize.
    if (target && !PointsOn(target.get()).empty()) Recognize(target.get());
    isRecognizing = false;
}

GestureRecognition::SpritePoints& GestureRecognition::PointsEntry(engine::GameObject* target) {
    SpritePoints& entry = spritePointsMap[target];
    if (!(entry.sprite == target)) {
        // New target, or a dead one's address reused: start afresh.
        entry.sprite = target;
        entry.points.clear();
    }
    return entry;
}

// Same check for a reused address as in PointsEntry. Clearing drops the references only; no line
// object is destroyed here.
GestureRecognition::SpriteLines& GestureRecognition::LinesEntry(engine::GameObject* target) {
    SpriteLines& entry = spriteLineRenderersMap[target];
    if (!(entry.sprite == target)) {
        entry.sprite = target;
        entry.lines.clear();
    }
    return entry;
}

// Earlier strokes on the target are kept, so a shape drawn in several strokes is recognized as one
// cloud.
void GestureRecognition::BeginStroke(engine::GameObject* target) {
    currentSprite = target;
    PointsEntry(target);
    SpriteLines& lines = LinesEntry(target);

    engine::GameObject* line = lineTemplate ? lineTemplate.Instantiate(target->transform()) : nullptr;
    if (!line) {
        engine::Log::WarningOnce("GestureRecognition.lineTemplate",
                                 "GestureRecognition: no line template, drawing plain strokes", this);
        line = engine::GameObject::Create("Stroke", target->transform());
    }
    auto* renderer = line->GetComponentInChildren<engine::LineRenderer>(true);
    if (!renderer) renderer = line->AddComponent<engine::LineRenderer>();
    // The line is a child of the target but gets world positions, which the target's transform
    // must not move again.
    renderer->useWorldSpace = true;
    renderer->SetPositionCount(0);
    lines.lines.emplace_back(renderer);
    currentLineRenderer = renderer;
    // The id keeps rising across targets and drawings; the geometry only asks whether two ids are
    // equal, so it need not restart at 0.
    strokeId += 1;
    vertexCount = 0;
}

// Needs a live currentSprite and currentLineRenderer, which Update tests before the call.
void GestureRecognition::AddStrokePoint(const engine::Vector3& world, float targetDepth) {
    engine::GameObject* target = currentSprite.get();
    // The drawing's y grows downwards, as in the templates.
    PointsEntry(target).points.emplace_back(world.x, -world.y, strokeId);
    // The count grows first so that the index exists: with vertexCount 3 it becomes 4, and index 3
    // is written.
    currentLineRenderer->SetPositionCount(vertexCount + 1);
    currentLineRenderer->SetPosition(vertexCount, engine::Vector3(world.x, world.y, targetDepth - kLineLift));
    vertexCount += 1;
    lastStrokeTime = engine::Time::time();
}

// Looks up with find, so asking about an unknown target creates no entry. The reference is good
// only while the entry stays in the map.
const std::vector<PDollar::Point>& GestureRecognition::PointsOn(const engine::GameObject* target) const {
    const auto it = spritePointsMap.find(target);
    if (it == spritePointsMap.end() || !(it->second.sprite == target)) return kNoPoints;
    return it->second.points;
}

std::vector<engine::LineRenderer*> GestureRecognition::LinesOn(const engine::GameObject* target) const {
    std::vector<engine::LineRenderer*> out;
    const auto it = spriteLineRenderersMap.find(target);
    if (it == spriteLineRenderersMap.end() || !(it->second.sprite == target)) return out;
    for (const auto& line : it->second.lines)
        if (line) out.push_back(line.get());
    return out;
}

PDollar::Result GestureRecognition::Recognize(engine::GameObject* target) {
    if (!target) return {};
    const std::vector<PDollar::Point>& points = PointsOn(target);
    if (points.empty()) {
        engine::Log::Warning("No points detected on " + target->name() + ". Skipping recognition.", this);
        return {};
    }
    // Normalising works on a temporary Gesture; the stored points stay raw, so later strokes can
    // extend the drawing and be recognized together with it.
    PDollar::Result result = PDollar::PointCloudRecognizer::Classify(PDollar::Gesture(points), trainingSet);
    const std::string score = FormatScore(result.score);
    engine::Log::Info(
        "Recognized Gesture on " + target->name() + ": " + result.name + " with Score: " + score, this);
    if (textDebug) textDebug->SetText("On " + target->name() + ": " + result.name + " Score: " + score);
    const engine::Color colour =
        result.name == "Checkmark" ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
    for (engine::LineRenderer* line : LinesOn(target))
        line->SetColor(colour);
    // Raised last, when the text and line colours are already set, and for any result name, not
    // just "Checkmark".
    Recognized.Invoke(GestureRecognitionResult{engine::Ref<engine::GameObject>(target), result});
    return result;
}

void GestureRecognition::ClearAllSprites() {
    for (auto& [key, entry] : spritePointsMap)
        entry.points.clear();
    for (auto& [key, entry] : spriteLineRenderersMap) {
        for (auto& line : entry.lines) {
            if (!line) continue;
            line->SetPositionCount(0);
            engine::Destroy(line->gameObject());
        }
    }
    spritePointsMap.clear();
    spriteLineRenderersMap.clear();
    // Without a current line Update adds no points until the next press, even if the button is
    // still down over currentSprite.
    currentLineRenderer.Reset();
    engine::Log::Info("All sprites and line renderers cleared.", this);
}
