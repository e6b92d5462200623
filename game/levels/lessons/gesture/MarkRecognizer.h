#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/levels/lessons/gesture/Gesture.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include <vector>

// The lighter variant: loads the templates and classifies points on request.
class MarkRecognizer : public engine::Component {
public:
    std::vector<PDollar::Gesture> trainingSet;

    engine::Event<const PDollar::Result&> Recognized;

    // Loads the templates only when the set is still empty (a set given by
    // the builder is kept).
    void Start() override;
    bool wantsUpdate() const override { return false; }

    PDollar::Result Recognize(const std::vector<PDollar::Point>& points);
};
