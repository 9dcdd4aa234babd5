// The canvas pass of a frame: every root canvas's elements, front to back in the tree's order, clipped by
// their masks and faded by their groups.
#include "ui/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "BackBufferCopy.h"
#include "LabelCache.h"
#include "UiTree.h"
#include "engine/GameObject.h"
#include "render/Rasterizer.h"
#include "render/SdlBackend.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/FontLibrary.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ParticleSystem.h"
#include "ui/PictureCache.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/SpriteRenderer.h"

#include "Painter.h"

namespace purrfall {

namespace {

// Draws one root canvas. Draw walks the tree, passing down the opacity and clip gathered so far,
// and hands each image, label or particle system to its own draw method. QuadOf puts the element
// on the screen, and scale, the canvas's ScaleFactor, turns canvas units into pixels.
struct CanvasPass {
    Painter& painter;
    Canvas& canvas;
    float scale;

    Quad QuadOf(const RectTransform& rect) const {
        Quad q;
        const auto corners = rect.WorldCorners();
        for (int i = 0; i < 4; ++i) q.p[i] = canvas.CanvasToScreen(corners[i]);
        return q;
    }

    void DrawImage(const Image& image, const Quad& q, float alpha) {
        Color c = Multiply(image.color, image.stateTint);
        c.a *= alpha;
        if (c.a <= 0.0f) return;
        const SDL_FRect box = q.Box();
        if (box.w < 0.5f || box.h < 0.5f) return;
        PictureCache& pictures = painter.pictures;
        const RectTransform* rect = image.Object().GetComponent<RectTransform>();
        // Taken from the drawn width, so it includes any scaling of the rect itself: 100 units
        // drawn 300 pixels wide give 3. A rect without width falls back to the canvas scale.
        const float pixelsPerUnit = rect && rect->Size().x > 0 ? q.Width() / rect->Size().x : scale;
        // From 0.999 upwards the image counts as full and takes the ordinary paths below.
        if (image.type == ImageType::Filled && image.fillAmount < 0.999f) {
            painter.Radial(
                image.picture.empty() ? nullptr : pictures.Image(image.picture, int(box.w), int(box.h)), q, c,
                image.fillAmount, image.fillClockwise);
            return;
        }
        if (image.picture.empty()) {
            if (image.cornerRadius <= 0.0f) {
                painter.Fill(q, c);
                return;
            }
            // The radius stops at half the shorter side, where the ends become semicircles: 20
            // units at 2 pixels each ask for 40, but a box 60 pixels high allows 30.
            const float radius = std::min(image.cornerRadius * pixelsPerUnit, std::min(box.w, box.h) * 0.5f);
            painter.RoundedBox(box, std::max(1, int(std::lround(radius))), c);
            return;
        }
        if (image.type == ImageType::Sliced) {
            // The texture is asked for at the picture's natural size times the scale, not at the
            // rect's size, so the corners keep their shape however far the middle stretches.
            const Vec2 natural = pictures.NaturalSize(image.picture);
            if (natural.x <= 0) return;
            RenderImage* texture =
                pictures.Image(image.picture, int(natural.x * pixelsPerUnit), int(natural.y * pixelsPerUnit));
            if (!texture) return;
            const int tw = texture->Width();
            // Texture pixels per natural unit, measured on the texture itself because the
            // requested size was cut to whole pixels. A width of 33 at 1.5 asks for 49; if the
            // texture has that width, a border of 10 is about 14.8 texture pixels laid over 15 on
            // the screen.
            const float k = tw / natural.x;
            const auto& b = image.sliceBorder;
            const float texBorder[4] = {b[0] * k, b[1] * k, b[2] * k, b[3] * k};
            const float dstBorder[4] = {b[0] * pixelsPerUnit, b[1] * pixelsPerUnit, b[2] * pixelsPerUnit,
                                        b[3] * pixelsPerUnit};
            painter.Sliced(texture, box, texBorder, dstBorder, c);
            return;
        }
        Quad drawn = q;
        if (image.preserveAspect) {
            const Vec2 natural = pictures.NaturalSize(image.picture);
            if (natural.x > 0 && natural.y > 0) {
                // The smaller ratio makes the whole picture fit, centred in the rect. A 100 by 50
                // picture in a 200 by 200 quad gets fit 2, u 1 and v 0.5, so it covers the middle
                // half of the height.
                const float fit = std::min(q.Width() / natural.x, q.Height() / natural.y);
                const float u = natural.x * fit / q.Width(), v = natural.y * fit / q.Height();
                drawn = {{q.At(0.5f - u / 2, 0.5f - v / 2), q.At(0.5f - u / 2, 0.5f + v / 2),
                          q.At(0.5f + u / 2, 0.5f + v / 2), q.At(0.5f + u / 2, 0.5f - v / 2)}};
            }
        }
        painter.Copy(pictures.Image(image.picture, int(drawn.Width() + 0.5f), int(drawn.Height() + 0.5f)),
                     drawn, c, false, false, true, &image);
    }

    void DrawLabel(Label& label, const Quad& q, float alpha) {
        // The text is rendered in the label's colour; what is left to apply is the button tint and opacity.
        Color c = label.stateTint;
        c.a *= label.color.a * alpha;
        if (c.a <= 0.0f || label.text.empty()) return;
        const RectTransform* rect = label.Object().GetComponent<RectTransform>();
        if (!rect) return;
        const Vec2 size = rect->Size();
        // Zero stands for no wrapping. Image and Measure must get the same value, or the measured
        // size would belong to another layout than the texture.
        const float wrapPixels = label.wrap && !label.fitWidth ? size.x * scale : 0.0f;
        RenderImage* texture = label.Cache().Image(painter.engine, label, scale, wrapPixels);
        if (!texture) return;
        const Vec2 textPixels = label.Cache().Measure(painter.engine, label, scale, wrapPixels);
        // The text sits in the rect by its alignment; the rect's own scale (a pop tween) scales the text.
        const float sx = size.x > 0 ? q.Width() / (size.x * scale) : 1.0f;
        const float sy = size.y > 0 ? q.Height() / (size.y * scale) : 1.0f;
        // The text's size as a fraction of the quad. Text 100 pixels wide in a rect of 200 units
        // at scale 2 gives 0.25, and still does when a tween enlarges the rect, since sx grows
        // with the quad.
        const float tw = textPixels.x * sx / std::max(1e-3f, q.Width()),
                    th = textPixels.y * sy / std::max(1e-3f, q.Height());
        // Relies on the alignment values running row by row from the upper left: 5 gives column 2
        // and row 1, the right end of the middle row.
        const int a = static_cast<int>(label.alignment);
        const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
        const float u0 = column == 0 ? 0.0f : column == 1 ? 0.5f - tw / 2 : 1.0f - tw;
        // v grows upwards, so v1 is the top edge of the text; a lower row puts it at th, which
        // leaves the bottom edge at 0.
        const float v1 = row == 0 ? 1.0f : row == 1 ? 0.5f + th / 2 : th;
        const Quad textQuad{{q.At(u0, v1 - th), q.At(u0, v1), q.At(u0 + tw, v1), q.At(u0 + tw, v1 - th)}};
        painter.Copy(texture, textQuad, c);
    }

    void Draw(GameObject& o, float alpha, const SDL_Rect* clip) {
        if (!o.ActiveSelf()) return;
        for (auto* group : o.GetComponents<CanvasGroup>())
            if (group->Enabled()) alpha *= group->alpha;
        // A fully transparent panel hides everything below it, so it costs nothing to draw.
        if (alpha <= 0.002f) return;
        const RectTransform* rect = o.GetComponent<RectTransform>();
        Quad q;
        if (rect) q = QuadOf(*rect);
        // Components draw in their order on the object, all before its children. A disabled one is
        // skipped without hiding the children.
        for (const auto& c : o.Components()) {
            if (!c->Enabled() || !rect) continue;
            if (auto* image = dynamic_cast<Image*>(c.get()))
                DrawImage(*image, q, alpha);
            else if (auto* label = dynamic_cast<Label*>(c.get()))
                DrawLabel(*label, q, alpha);
            else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get()))
                DrawParticles(painter, *particles, scale,
                              [this](Vec3 p) { return canvas.CanvasToScreen(p.XY()); });
        }
        // Must outlive the recursion below, because inner may point to it.
        SDL_Rect childClip;
        const SDL_Rect* inner = clip;
        if (rect && RectMask::Clips(o)) {
            // A mask (a scroll view's viewport) shows its children only inside its own rect.
            const SDL_FRect box = q.Box();
            SDL_Rect own{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)),
                         int(std::ceil(box.h))};
            // Nested masks narrow each other: a child shows only where its own mask and the outer
            // ones overlap.
            if (clip)
                SDL_IntersectRect(&own, clip, &childClip);
            else
                childClip = own;
            inner = &childClip;
            painter.SetClip(inner);
        }
        // This is a copy of handles, each looked up when its turn comes, so a child that no longer
        // exists is passed over.
        const std::vector<ObjectHandle> children = o.Children();
        if (!inner || (inner->w > 0 && inner->h > 0))
            for (ObjectHandle h : children)
                if (GameObject* child = o.GetEngine().Get(h)) Draw(*child, alpha, inner);
        // Gives the outer clip back, or the following siblings would be cut by this object's mask.
        if (inner != clip) painter.SetClip(clip);
    }
};

}  // namespace

void RenderSystem::DrawCanvases() {
    // One painter serves all canvases, and later canvases are drawn over earlier ones.
    // EventSystem::Raycast searches in the opposite order, so the two must change together.
    Painter painter(engine, *recording, still, drawCount);
    for (Canvas* canvas : uitree::RootCanvases(engine)) {
        CanvasPass pass{painter, *canvas, canvas->ScaleFactor()};
        pass.Draw(canvas->Object(), 1.0f, nullptr);
    }
}

}  // namespace purrfall
