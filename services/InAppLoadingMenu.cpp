/*
 * Climbs to the transform's root, so parents and siblings go too.
 */
#include "services/InAppLoadingMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void InAppLoadingMenu::destroyMe() {
    engine::Destroy(transform()->root()->gameObject());
}
