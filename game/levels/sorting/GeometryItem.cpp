/*
 * Stores the item's current world pose as its home or its resting pose, so each save must run
 * while the item stands there.
 */
#include "game/levels/sorting/GeometryItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void GeometryItem::SaveGeometryPosition() {
    geometryPos = transform()->position();
    geometryRot = transform()->rotation();
}

void GeometryItem::SaveScatterPosition() {
    scatterPos = transform()->position();
    scatterRot = transform()->rotation();
}

void GeometryItem::ShowOutline(bool show) {
    if (outline) outline->SetActive(show);
}
