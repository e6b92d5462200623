#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/levels/lessons/gesture/Gesture.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class LineRenderer;
class Text;
} // namespace engine

// Resource folder of the mark templates ($P XML text resources).
inline constexpr const char* kGestureSetFolder = "GestureSet/10-stylus-MEDIUM/";

// One recognized drawing: the target it was drawn on and the classification.
struct GestureRecognitionResult {
    engine::Ref<engine::GameObject> target;
    PDollar::Result result;
};

// Free-hand marks drawn with the finger on target objects (those on
// spriteLayer), classified with the $P recognizer once the finger has paused.
// A drawing on a target is recognized gestureCompleteTime seconds (game time)
// after its last point, and again after a further gestureCompleteTime of wait:
// first the pause is noticed, then the recognition routine waits it out.
// Strokes stay on a target (so a cross can be drawn stroke by stroke) until
// ClearAllSprites().
class GestureRecognition : public engine::Component {
public:
    struct SpritePoints {
        engine::Ref<engine::GameObject> sprite; // guards the map key against reuse
        std::vector<PDollar::Point> points;
    };
    struct SpriteLines {
        engine::Ref<engine::GameObject> sprite;
        std::vector<engine::Ref<engine::LineRenderer>> lines;
    };

    // One drawn stroke: a template whose object carries a LineRenderer. When
    // unset a plain line object is made (and the gap is logged once).
    engine::Prefab lineTemplate;
    engine::LayerMask spriteLayer{engine::LayerMask::kDefaultRaycastLayers};
    float gestureCompleteTime = 1;
    // Keyed by the target's address, which is never dereferenced: each value
    // holds a Ref to its target, and an entry whose Ref died is stale.
    std::unordered_map<const engine::GameObject*, SpritePoints> spritePointsMap;
    std::unordered_map<const engine::GameObject*, SpriteLines> spriteLineRenderersMap;
    engine::Ref<engine::GameObject> currentSprite;
    engine::Ref<engine::LineRenderer> currentLineRenderer;
    int strokeId = -1;
    int vertexCount = 0;
    bool isRecognizing = false;
    double lastStrokeTime = 0;
    std::vector<PDollar::Gesture> trainingSet;
    engine::Ref<engine::Text> textDebug;
    bool SelfChecking = false;

    // Every recognition, after the log line, the debug text and the colouring.
    engine::Event<const GestureRecognitionResult&> Recognized;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Classifies the points drawn on the target now (step the timer skips).
    // No points: a warning and an empty result, and nothing is coloured.
    PDollar::Result Recognize(engine::GameObject* target);
    void ClearAllSprites();

    // Every template of the resource folder, with "Loaded gestures: N" in the log.
    static std::vector<PDollar::Gesture> LoadTrainingSet();

    // Points drawn on a target so far (empty for an unknown one).
    const std::vector<PDollar::Point>& PointsOn(const engine::GameObject* target) const;
    std::vector<engine::LineRenderer*> LinesOn(const engine::GameObject* target) const;

private:
    void BeginStroke(engine::GameObject* target);
    void AddStrokePoint(const engine::Vector3& world, float targetDepth);
    engine::Routine RecognizeAfterPause(engine::Ref<engine::GameObject> target);
    SpritePoints& PointsEntry(engine::GameObject* target);
    SpriteLines& LinesEntry(engine::GameObject* target);
};
