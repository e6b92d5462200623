#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

// What the walk knows on entering an object.
struct WalkState {
    std::vector<std::uint8_t>* kinds = nullptr; // the system's table of kinds by type
    RectLayout frame;                           // the parent's frame
    float alpha = 1;                            // canvas-group alpha
    bool raycasts = true;                       // no group above blocks raycasts
    bool clipped = false;
    Rect clip{};
};

// The UI parts of one object, found in one pass over its components.
struct Parts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    Canvas* canvas = nullptr;
    Selectable* selectable = nullptr;
};

// Which UI parts a component's type is (what dynamic_cast would say: the
// answer only depends on the exact type).
enum Kind : std::uint8_t {
    kRect = 1,
    kGraphic = 2,
    kGroup = 4,
    kMask = 8,
    kCanvasKind = 16,
    kSelectable = 32,
    kKnown = 128,
};

std::uint8_t KindOf(Component* comp) {
    std::uint8_t k = kKnown;
    if (dynamic_cast<RectTransform*>(comp)) k |= kRect;
    if (dynamic_cast<Graphic*>(comp)) k |= kGraphic;
    if (dynamic_cast<CanvasGroup*>(comp)) k |= kGroup;
    if (dynamic_cast<RectMask2D*>(comp)) k |= kMask;
    if (dynamic_cast<Canvas*>(comp)) k |= kCanvasKind;
    if (dynamic_cast<Selectable*>(comp)) k |= kSelectable;
    return k;
}

// The kinds by exact type id, worked out once per type; the walks classify
// every object they pass, many times a frame.
std::uint8_t CachedKindOf(std::vector<std::uint8_t>& kinds, Component* comp) {
    const std::int32_t id = comp->exactTypeId();
    if (id < 0) return KindOf(comp);
    const auto i = static_cast<std::size_t>(id);
    if (i >= kinds.size()) kinds.resize(i + 1, 0);
    if (!kinds[i]) kinds[i] = KindOf(comp);
    return kinds[i];
}

Parts Classify(const GameObject* go, std::vector<std::uint8_t>& kinds) {
    Parts p;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        if (comp->pendingDestroy()) continue;
        const std::uint8_t k = CachedKindOf(kinds, comp);
        if (!p.rect && (k & kRect)) {
            p.rect = static_cast<RectTransform*>(comp);
            continue;
        }
        if (!p.graphic && (k & kGraphic)) {
            auto* g = static_cast<Graphic*>(comp);
            if (g->enabled()) p.graphic = g;
            continue;
        }
        if (k & kGroup) {
            auto* g = static_cast<CanvasGroup*>(comp);
            if (g->enabled() && !p.group) p.group = g;
            continue;
        }
        if (k & kMask) {
            p.mask |= comp->enabled();
            continue;
        }
        if (!p.canvas && (k & kCanvasKind)) {
            p.canvas = static_cast<Canvas*>(comp);
            continue;
        }
        if (!p.selectable && (k & kSelectable)) {
            auto* s = static_cast<Selectable*>(comp);
            if (s->enabled()) p.selectable = s;
            continue;
        }
    }
    return p;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

WalkState Start(std::vector<std::uint8_t>& kinds) {
    WalkState s;
    s.kinds = &kinds;
    return s;
}

// One node as the visitor sees it.
struct NodeView {
    const Parts& parts;
    const RectLayout& layout;
    const WalkState& state; // state inside this node (its own group applied)
};

// Walks a canvas hierarchy in draw order (Reverse: hit order, children
// before their parent, last sibling first). visit.Node returns true to stop;
// Enter/Leave bracket every visible object.
template <bool Reverse, class Visit>
bool Walk(const Transform* t, const WalkState& parent, bool isStart, Visit& visit) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return false;
    const Parts parts = Classify(go, *parent.kinds);
    if (parts.canvas && !isStart && (!parts.canvas->enabled() || parts.canvas->overrideSorting()))
        return false; // hidden, or drawn as a canvas of its own

    WalkState inner = parent;
    RectLayout layout;
    if (isStart)
        layout = RectTransform::FrameOf(t);
    else if (parts.rect)
        layout = parts.rect->ComputeLayout(parent.frame);
    else
        layout = parent.frame;
    if (parts.group) {
        if (parts.group->ignoreParentGroups()) {
            inner.alpha = parts.group->alpha();
            inner.raycasts = parts.group->blocksRaycasts();
        } else {
            inner.alpha *= parts.group->alpha();
            inner.raycasts = inner.raycasts && parts.group->blocksRaycasts();
        }
    }
    const NodeView node{parts, layout, inner};
    visit.Enter(parts);
    if constexpr (!Reverse)
        if (parts.graphic && visit.Node(node)) return true;

    WalkState child = inner;
    child.frame = layout;
    if (parts.mask) {
        child.clip = child.clipped ? Intersect(child.clip, layout.screen) : layout.screen;
        child.clipped = true;
    }
    const auto& kids = t->children();
    if constexpr (Reverse) {
        for (std::size_t i = kids.size(); i-- > 0;)
            if (Walk<Reverse>(kids[i], child, false, visit)) return true;
        if (parts.graphic && visit.Node(node)) return true;
    } else {
        for (const Transform* k : kids)
            if (Walk<Reverse>(k, child, false, visit)) return true;
    }
    visit.Leave(parts);
    return false;
}

// Selectables tint their target graphic, which sits on the same object or
// below it; tints holds the ones whose target lies below, for the subtree.
struct DrawVisitor {
    UiDrawList& out;
    std::vector<std::pair<const Graphic*, const Selectable*>>& tints;

    void Enter(const Parts& p) {
        if (p.selectable && p.selectable->targetGraphic() != p.graphic)
            tints.emplace_back(p.selectable->targetGraphic(), p.selectable);
    }
    void Leave(const Parts& p) {
        if (p.selectable && p.selectable->targetGraphic() != p.graphic && !tints.empty()) tints.pop_back();
    }
    bool Node(const NodeView& n) {
        const Graphic* g = n.parts.graphic;
        UiDrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<const Image*>(g);
        item.text = dynamic_cast<const Text*>(g);
        item.rect = n.layout.screen;
        const Vector2 pivot = n.parts.rect ? n.parts.rect->pivot() : Vector2(0.5f);
        item.pivot = {item.rect.x + item.rect.width * pivot.x, item.rect.y + item.rect.height * pivot.y};
        item.rotation = n.layout.rotation;
        item.scale = glm::abs(n.layout.childPixelsPerUnit);
        Color c = g->color();
        const Selectable* sel = nullptr;
        if (n.parts.selectable && n.parts.selectable->targetGraphic() == g) sel = n.parts.selectable;
        for (std::size_t i = tints.size(); !sel && i-- > 0;)
            if (tints[i].first == g) sel = tints[i].second;
        if (sel) {
            const Color tint = sel->tintColor();
            c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            item.hasSelectable = true;
            item.state = sel->currentSelectionState();
        }
        c.a *= n.state.alpha;
        item.color = c;
        item.clipped = n.state.clipped;
        item.clip = n.state.clip;
        out.items.push_back(item);
        return false;
    }
};

} // namespace

UiSystem& UiSystem::Get() {
    return Runtime::Current().GetSystem<UiSystem>();
}

void UiSystem::Register(Canvas* canvas) {
    if (canvas->registered_) return;
    canvas->registered_ = true;
    canvas->enableSeq_ = ++nextSeq_;
    canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    if (!canvas->registered_) return;
    canvas->registered_ = false;
    std::erase(canvases_, canvas);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() {
    // A handful of canvases; re-sorting each time keeps reparenting and order changes honest.
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) sorted_.push_back(c);
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->enableSeq_ < b->enableSeq_;
    });
    return sorted_;
}

UiRaycastResult UiSystem::Raycast(Vector2 point) {
    UiRaycastResult result;
    const auto& order = SortedCanvases();
    for (std::size_t i = order.size(); i-- > 0;) {
        const Canvas* canvas = order[i];
        struct {
            Vector2 point;
            UiRaycastResult& result;
            const Canvas* canvas;
            void Enter(const Parts&) {}
            void Leave(const Parts&) {}
            bool Node(const NodeView& n) {
                Graphic* g = n.parts.graphic;
                const Rect& r = n.layout.screen;
                if (!g->raycastTarget() || !n.state.raycasts) return false;
                if (r.width <= 0 || r.height <= 0 || !r.Contains(point)) return false;
                if (n.state.clipped && !n.state.clip.Contains(point)) return false;
                result = {g, g->gameObject(), canvas};
                return true;
            }
        } visit{point, result, canvas};
        if (Walk<true>(canvas->transform(), Start(kinds_), true, visit)) break;
    }
    return result;
}

void UiSystem::CollectDrawList(UiDrawList& out) {
    out.Clear();
    for (const Canvas* canvas : SortedCanvases()) {
        UiCanvasDraw cd;
        cd.canvas = canvas;
        cd.sortingOrder = canvas->sortingOrder();
        cd.scaleFactor = canvas->scaleFactor();
        cd.firstItem = out.items.size();
        tints_.clear();
        DrawVisitor visit{out, tints_};
        Walk<false>(canvas->transform(), Start(kinds_), true, visit);
        cd.itemCount = out.items.size() - cd.firstItem;
        out.canvases.push_back(cd);
    }
}

} // namespace engine
