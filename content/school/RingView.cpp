#include "content/school/RingView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace content::school {

void RingView::LateUpdate() {
    // The pad swaps in its own copy of the material at start; follow the renderer.
    if (auto* r = GetComponent<engine::MeshRenderer>()) material = r->sharedMaterial();
    if (!material || segments.empty()) return;
    const float arc = material->GetFloat("_Arc1", 360);
    const int n = static_cast<int>(segments.size());
    const int show = static_cast<int>(std::ceil(arc / 360.0f * static_cast<float>(n) - 1e-3f));
    if (show == shown_) return;
    shown_ = show;
    for (int i = 0; i < n; ++i)
        if (segments[static_cast<std::size_t>(i)]) segments[static_cast<std::size_t>(i)]->SetActive(i < show);
}

} // namespace content::school
