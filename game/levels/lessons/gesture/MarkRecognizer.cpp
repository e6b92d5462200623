/*
 * Fills the template set at start unless one was supplied, then classifies point lists against it,
 * raising Recognized with each result before returning it.
 */
#include "game/levels/lessons/gesture/MarkRecognizer.h"

#include "game/levels/lessons/gesture/GestureRecognition.h"

void MarkRecognizer::Start() {
    if (trainingSet.empty()) trainingSet = GestureRecognition::LoadTrainingSet();
}

PDollar::Result MarkRecognizer::Recognize(const std::vector<PDollar::Point>& points) {
    PDollar::Result result = PDollar::PointCloudRecognizer::Classify(PDollar::Gesture(points), trainingSet);
    Recognized.Invoke(result);
    return result;
}
