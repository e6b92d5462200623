/*
 * Redraws the chalk mask from scratch, committing once after the last stroke.
 */
#include "game/levels/chores/BoardWriting.h"

#include "engine/render/PaintableMesh.h"

void BoardWriting::PaintOnto(engine::PaintableMesh& mask) const {
    mask.ClearMask();
    mask.paintColor = chalk;
    for (const Stroke& s : strokes) {
        // A lone point has no neighbour to join, so a zero-length segment makes the dot.
        if (s.points.size() == 1) mask.PaintSegment(s.points[0], s.points[0], s.width);
        for (std::size_t i = 1; i < s.points.size(); ++i)
            mask.PaintSegment(s.points[i - 1], s.points[i], s.width);
    }
    mask.Commit();
}
