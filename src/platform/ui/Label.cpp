#include "ui/Label.h"

#include "LabelCache.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "localization/Localization.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace purrfall {

Label::Label() : cache(std::make_unique<LabelCache>()) {
    raycastTarget = false;
    RegisterMethod("SetText", &Label::SetText);
}

Label::~Label() = default;

bool Label::RefreshTerm() {
    if (localized.Term().empty()) return false;
    const Localization* localization = GetEngine().FindService<Localization>();
    if (!localization || !localized.IsStale(*localization)) return false;
    text = localized.Render(*localization);
    return true;
}

int Label::RenderCount() const {
    return cache->Renders();
}

Vec2 Label::PreferredSize() {
    const Canvas* canvas = Canvas::Of(Object());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    const float wrapWidth = wrap && rect && !fitWidth ? rect->Size().x : 0.0f;
    const Vec2 pixels = cache->Measure(GetEngine(), *this, scale, wrapWidth * scale);
    return {pixels.x / scale, pixels.y / scale};
}

bool Label::Overflows() {
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    if (!rect || text.empty()) return false;
    const Vec2 need = PreferredSize();
    const Vec2 have = rect->Size();
    constexpr float SLACK = 0.5f;
    // A line of this face is about 1.45 em high, with room above the capitals and below the descenders:
    // the glyphs of the first and the last line take about one em of their line, so that much of the
    // line box may reach past the rect without any ink doing so.
    const float leading = LINE_LEADING * fontSize;
    return (!fitWidth && need.x > have.x + SLACK) || (!fitHeight && need.y - leading > have.y + SLACK);
}

}  // namespace purrfall
