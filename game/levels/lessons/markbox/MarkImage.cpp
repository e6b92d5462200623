/*
 * Returns an answer box to its unmarked state, skipping whichever mark images are unset.
 */
#include "game/levels/lessons/markbox/MarkImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void MarkImage::Clear() {
    mark = false;
    for (auto* img : {tick.get(), cross.get(), border.get()})
        if (img) img->gameObject()->SetActive(false);
}
