/*
 * Flattens the object tree into a list of on-screen widgets and finds which of them a point hits.
 * Collect starts Visit at each root with neutral inherited values. Visit folds the object's own
 * view, scale and button into them, emits a widget if there is something to draw or press, and
 * hands the result to the children. Since later entries are drawn on top, HitTest reads the list
 * backwards and stops at the first match.
 */
#include "engine/ui/UIWidgets.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"

namespace engine {

bool UIWidget::CatchesPointer() const {
    const bool catches = button || (image && image->catchesPointer);
    // A leaving widget lets the press fall through to whatever lies beneath it, and a rect
    // collapsed by a zero scale cannot be hit.
    return catches && !leaving && rect.size.x > 0.f && rect.size.y > 0.f;
}

namespace {

// What an object hands down to its children: the placement p -> scale * p +
// shift that its own and its ancestors' local scales apply, and the state of
// the views and buttons above.
struct Inherited {
    Vec2 scale{1.f};
    Vec2 shift{0.f};
    float alpha = 1.f;
    bool leaving = false;
    UIButton* owner = nullptr;
};

template <class T>
T* EnabledComponent(const Object& o) {
    T* c = o.GetComponent<T>();
    return c && c->IsEnabled() ? c : nullptr;
}

void Visit(Object& o, const Inherited& above, const Vec2& screen, float layoutScale,
           std::vector<UIWidget>& out) {
    if (!o.ActiveSelf() || o.IsMarkedForDestroy()) return;

    // A copy, so that what this object adds reaches its children but not its siblings.
    Inherited here = above;
    if (auto* view = EnabledComponent<UIView>(o)) {
        here.alpha *= view->Alpha();
        here.leaving = here.leaving || view->IsHiding();
    }

    const RectLayout* layout = o.GetComponent<RectLayout>();
    ScreenRect own;
    Vec2 pivot = screen * 0.5f;
    if (layout) {
        own = layout->ComputeRect(screen);
        pivot = own.min + layout->pivot * own.size;
    }
    // Own scale about the pivot, then everything above: p -> s * p + t with
    // s = above.s * k and t = above.s * pivot * (1 - k) + above.t.
    const Vec2 k{o.LocalScale().x, o.LocalScale().y};
    // With nothing above, a pivot at 100 and k = 0.8, the shift is 100 * 0.2 = 20: the pivot stays
    // at 0.8 * 100 + 20 = 100, while a point at 50 moves to 60.
    here.shift = above.scale * pivot * (Vec2{1.f} - k) + above.shift;
    here.scale = above.scale * k;

    UIButton* button = EnabledComponent<UIButton>(o);
    // Set before the widget is built, so a button owns itself; a disabled one leaves the
    // ancestor's button as owner.
    if (button) here.owner = button;

    if (layout) {
        UIImage* image = EnabledComponent<UIImage>(o);
        UIText* text = EnabledComponent<UIText>(o);
        if (image || button || text) {
            const Vec2 a = here.scale * own.min + here.shift;
            const Vec2 b = here.scale * own.Max() + here.shift;
            UIWidget w;
            w.object = &o;
            // A negative scale swaps the corners; taking the minimum and the absolute difference
            // keeps the size from going negative.
            w.rect.min = glm::min(a, b);
            w.rect.size = glm::abs(b - a);
            w.scale = layoutScale * std::fabs(here.scale.y);
            w.alpha = here.alpha;
            w.leaving = here.leaving;
            w.image = image;
            w.button = button;
            w.text = text;
            w.owner = here.owner;
            out.push_back(w);
        }
    }

    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), here, screen, layoutScale, out);
}

}  // namespace

Vec2 UIWidgets::ScreenSize(Scene& scene) {
    if (const Camera* camera = Camera::Main(scene))
        return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    return {static_cast<float>(Camera::kDefaultWidth), static_cast<float>(Camera::kDefaultHeight)};
}

std::vector<UIWidget> UIWidgets::Collect(Scene& scene, const Vec2& screenSize) {
    std::vector<UIWidget> out;
    const float layoutScale = RectLayout::ScaleFor(screenSize);
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        Visit(scene.Root(i), Inherited{}, screenSize, layoutScale, out);
    return out;
}

// The result points into widgets, so it must not be used after that vector is changed or
// destroyed.
const UIWidget* UIWidgets::HitTest(const std::vector<UIWidget>& widgets, const Vec2& point) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->CatchesPointer() && it->rect.Contains(point)) return &*it;
    return nullptr;
}

}  // namespace engine
