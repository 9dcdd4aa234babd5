#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace purrfall {

namespace {
SDL_Rect Intersect(SDL_Rect a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}
}  // namespace

SDL_Rect PixelBox(const SDL_FRect& box) {
    return {int(box.x), int(box.y), int(box.w), int(box.h)};
}

SDL_Rect Reach(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Triangles || c.angle != 0.0f) return c.bounds;
    const int x0 = int(std::floor(c.box.x)), y0 = int(std::floor(c.box.y));
    SDL_Rect touched{x0, y0, int(std::ceil(c.box.x + c.box.w)) - x0, int(std::ceil(c.box.y + c.box.h)) - y0};
    if (c.clip.w >= 0) touched = Intersect(touched, c.clip);
    if (touched.w > 0 && touched.h > 0) SDL_UnionRect(&touched, &c.bounds, &touched);
    return touched.w > 0 && touched.h > 0 ? touched : c.bounds;
}

bool DrawCommand::SameAs(const DrawCommand& o) const {
    return kind == o.kind && blend == o.blend && flipX == o.flipX && flipY == o.flipY && color == o.color &&
           box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h && angle == o.angle &&
           pivot.x == o.pivot.x && pivot.y == o.pivot.y &&
           std::memcmp(&source, &o.source, sizeof source) == 0 && imageId == o.imageId &&
           vertexCount == o.vertexCount && std::memcmp(&clip, &o.clip, sizeof clip) == 0;
}

DrawList::DrawList(int w, int h) : width(w), height(h) {}

void DrawList::Clear() {
    commands.clear();
    vertices.clear();
    clip = {0, 0, -1, -1};
    covers = 0;
}

void DrawList::SetClip(const SDL_Rect* c) {
    clip = c ? *c : SDL_Rect{0, 0, -1, -1};
}

void DrawList::Add(DrawCommand command) {
    command.clip = clip;
    SDL_Rect limit{0, 0, width, height};
    if (clip.w >= 0) limit = Intersect(limit, clip);
    command.bounds = Intersect(command.bounds, limit);
    if (command.bounds.w <= 0 || command.bounds.h <= 0) return;
    // Nothing recorded so far can show through an opaque command over the whole area.
    const bool hidesAll = !command.blend && command.kind != DrawCommand::Kind::Triangles &&
                          command.angle == 0.0f && clip.w < 0 && command.bounds.x == 0 &&
                          command.bounds.y == 0 && command.bounds.w == width && command.bounds.h == height;
    if (hidesAll) {
        ++covers;
        commands.clear();
        vertices.clear();
    }
    commands.push_back(command);
}

void DrawList::Fill(const SDL_FRect& box, DrawColor color) {
    if (color.a == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.blend = color.a < 255;
    c.color = color;
    c.box = box;
    c.bounds = PixelBox(box);
    c.bounds.w = std::max(c.bounds.w, 1), c.bounds.h = std::max(c.bounds.h, 1);
    Add(c);
}

void DrawList::Copy(RenderImage* image, const SDL_Rect* source, const SDL_FRect& box, DrawColor color,
                    float angle, bool flipX, bool flipY) {
    if (!image || color.a == 0 || box.w <= 0 || box.h <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.image = image;
    c.imageId = image->Id();
    c.source = source ? *source : SDL_Rect{0, 0, image->Width(), image->Height()};
    c.source = Intersect(c.source, {0, 0, image->Width(), image->Height()});
    if (c.source.w <= 0 || c.source.h <= 0) return;
    c.color = color;
    c.box = box;
    c.angle = std::fmod(angle, 360.0f);
    if (c.angle < 0) c.angle += 360.0f;
    c.flipX = flipX, c.flipY = flipY;
    c.blend = !(image->Opaque() && color.a == 255);
    c.pivot = {box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    if (c.angle != 0.0f) {
        // Turned, only the part of the picture that is not clear is drawn (an accessory is a small part
        // of its cat's box): the same pixels, fewer of them to filter.
        SDL_Rect content = image->Content(), part{};
        if (!SDL_IntersectRect(&content, &c.source, &part)) return;
        if (part.w > 2 && part.h > 2) {
            // A texel of margin keeps the filtered edge.
            part = {part.x - 1, part.y - 1, part.w + 2, part.h + 2};
            SDL_IntersectRect(&part, &c.source, &part);
        }
        const float kx = box.w / float(c.source.w), ky = box.h / float(c.source.h);
        const float left =
            flipX ? float(c.source.x + c.source.w - (part.x + part.w)) : float(part.x - c.source.x);
        const float top =
            flipY ? float(c.source.y + c.source.h - (part.y + part.h)) : float(part.y - c.source.y);
        c.box = {box.x + left * kx, box.y + top * ky, float(part.w) * kx, float(part.h) * ky};
        c.source = part;
    }
    if (c.angle == 0.0f) {
        c.bounds = PixelBox(box);
        if (c.blend && !flipX && !flipY && c.bounds.w == c.source.w && c.bounds.h == c.source.h) {
            // Copied 1:1: only the part that is not clear (a turned cat's copy has clear corners), on the
            // same pixels.
            SDL_Rect content = image->Content(), part{};
            if (!SDL_IntersectRect(&content, &c.source, &part)) return;
            c.bounds = {c.bounds.x + part.x - c.source.x, c.bounds.y + part.y - c.source.y, part.w, part.h};
            c.box = {float(c.bounds.x), float(c.bounds.y), float(part.w), float(part.h)};
            c.source = part;
        }
    } else {
        // The turned box's bounding box, a pixel wider for the filtered edge.
        const float rad = c.angle * 3.14159265f / 180.0f;
        const float cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
        const float cx = c.box.x + c.box.w * 0.5f, cy = c.box.y + c.box.h * 0.5f;
        const float bw = c.box.w, bh = c.box.h;
        const float hw2 = (bw * cs + bh * sn) * 0.5f + 1.0f, hh2 = (bw * sn + bh * cs) * 0.5f + 1.0f;
        // The trimmed box's centre, turned about the pivot.
        const float ox = cx - c.pivot.x, oy = cy - c.pivot.y;
        const float rx = c.pivot.x + ox * std::cos(rad) - oy * std::sin(rad);
        const float ry = c.pivot.y + ox * std::sin(rad) + oy * std::cos(rad);
        const int x0 = int(std::floor(rx - hw2)), y0 = int(std::floor(ry - hh2));
        c.bounds = {x0, y0, int(std::ceil(rx + hw2)) - x0, int(std::ceil(ry + hh2)) - y0};
    }
    Add(c);
}

void DrawList::Triangles(RenderImage* image, const SDL_Vertex* v, int count) {
    count -= count % 3;
    if (count <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.image = image;
    c.imageId = image ? image->Id() : 0;
    c.color = {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
    c.blend = true;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (int i = 0; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    c.bounds = {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)) - int(std::floor(x0)) + 1,
                int(std::ceil(y1)) - int(std::floor(y0)) + 1};
    c.firstVertex = int(vertices.size());
    c.vertexCount = count;
    const std::size_t before = commands.size();
    Add(c);
    if (commands.size() > before) vertices.insert(vertices.end(), v, v + count);
}

namespace {
bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb) {
    if (!ca.SameAs(cb)) return false;
    if (ca.kind != DrawCommand::Kind::Triangles) return true;
    return std::memcmp(a.Vertices().data() + ca.firstVertex, b.Vertices().data() + cb.firstVertex,
                       std::size_t(ca.vertexCount) * sizeof(SDL_Vertex)) == 0;
}
void Unite(SDL_Rect& into, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (into.w <= 0 || into.h <= 0)
        into = r;
    else
        SDL_UnionRect(&into, &r, &into);
}
}  // namespace

namespace {
// A hash of what SameCommand compares: equal commands hash equal (a float's two zeros aside, which only
// costs a match).
std::uint64_t Hash(const DrawList& list, const DrawCommand& c) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const unsigned char flags[4] = {static_cast<unsigned char>(c.kind), c.blend, c.flipX, c.flipY};
    mix(flags, sizeof flags);
    mix(&c.color, sizeof c.color);
    mix(&c.box, sizeof c.box);
    mix(&c.angle, sizeof c.angle);
    mix(&c.pivot, sizeof c.pivot);
    mix(&c.source, sizeof c.source);
    mix(&c.imageId, sizeof c.imageId);
    mix(&c.vertexCount, sizeof c.vertexCount);
    mix(&c.clip, sizeof c.clip);
    if (c.kind == DrawCommand::Kind::Triangles && c.vertexCount > 0)
        mix(list.Vertices().data() + c.firstVertex, std::size_t(c.vertexCount) * sizeof(SDL_Vertex));
    return h;
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::int64_t Area(const SDL_Rect& r) {
    return std::int64_t(r.w) * r.h;
}

// Gathers changed rectangles into a few parts that do not overlap: a rectangle joins a part when they
// overlap or when the box around both costs little more than the two, and the cheapest pair is joined while
// there are more parts than allowed.
class Parts {
public:
    explicit Parts(int most) : most(std::max(1, most)) {}
    void Add(SDL_Rect r) {
        if (r.w <= 0 || r.h <= 0) return;
        parts.push_back(r);
        Settle(parts.size() - 1);
        while (int(parts.size()) > most) JoinCheapest();
    }
    std::vector<SDL_Rect> Take() { return std::move(parts); }

private:
    // Joins part i with every part it should join, until none is left.
    void Settle(std::size_t i) {
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t j = 0; j < parts.size(); ++j) {
                if (j == i) continue;
                SDL_Rect both;
                SDL_UnionRect(&parts[i], &parts[j], &both);
                if (!Overlap(parts[i], parts[j]) && Area(both) > Area(parts[i]) + Area(parts[j]) + SLACK)
                    continue;
                parts[i] = both;
                parts.erase(parts.begin() + std::ptrdiff_t(j));
                if (j < i) --i;
                joined = true;
                break;
            }
        }
    }
    void JoinCheapest() {
        std::size_t bestI = 0, bestJ = 1;
        std::int64_t best = INT64_MAX;
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                SDL_Rect both;
                SDL_UnionRect(&parts[i], &parts[j], &both);
                const std::int64_t cost = Area(both) - Area(parts[i]) - Area(parts[j]);
                if (cost < best) best = cost, bestI = i, bestJ = j;
            }
        SDL_UnionRect(&parts[bestI], &parts[bestJ], &parts[bestI]);
        parts.erase(parts.begin() + std::ptrdiff_t(bestJ));
        Settle(bestI > bestJ ? bestI - 1 : bestI);
    }
    // Pixels worth drawing twice over to save a part (each part walks the command list again).
    static constexpr std::int64_t SLACK = 64 * 64;
    int most;
    std::vector<SDL_Rect> parts;
};
}  // namespace

std::vector<SDL_Rect> Damage(const DrawList* before, const DrawList& after, int most) {
    const SDL_Rect whole{0, 0, after.Width(), after.Height()};
    if (!before || before->Width() != after.Width() || before->Height() != after.Height()) return {whole};
    const auto& a = before->Commands();
    const auto& b = after.Commands();
    // The commands both lists draw in the same order (a common subsequence, found greedily: where the two
    // part, the nearest command of one found again in the other within a window) touch every pixel outside
    // the others' reach in the same order in both lists. What is left differs.
    std::vector<std::uint64_t> ha(a.size()), hb(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ha[i] = Hash(*before, a[i]);
    for (std::size_t j = 0; j < b.size(); ++j) hb[j] = Hash(after, b[j]);
    auto same = [&](std::size_t i, std::size_t j) {
        return ha[i] == hb[j] && SameCommand(*before, a[i], after, b[j]);
    };
    constexpr std::size_t WINDOW = 64;
    Parts parts(most);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (same(i, j)) {
            ++i, ++j;
            continue;
        }
        // b[j] found a little further in a: a's commands before it went away; a[i] further in b: b's came.
        std::size_t skipA = 0, skipB = 0;
        for (std::size_t d = 1; d <= WINDOW && (!skipA || !skipB); ++d) {
            if (!skipA && i + d < a.size() && same(i + d, j)) skipA = d;
            if (!skipB && j + d < b.size() && same(i, j + d)) skipB = d;
        }
        if (skipA && (!skipB || skipA <= skipB)) {
            for (std::size_t k = 0; k < skipA; ++k) parts.Add(Reach(a[i + k]));
            i += skipA;
        } else if (skipB) {
            for (std::size_t k = 0; k < skipB; ++k) parts.Add(Reach(b[j + k]));
            j += skipB;
        } else {
            // Changed in place (moved, turned, faded): both its places.
            parts.Add(Reach(a[i++]));
            parts.Add(Reach(b[j++]));
        }
    }
    for (; i < a.size(); ++i) parts.Add(Reach(a[i]));
    for (; j < b.size(); ++j) parts.Add(Reach(b[j]));
    std::vector<SDL_Rect> out;
    for (const SDL_Rect& part : parts.Take()) {
        const SDL_Rect inside = Intersect(part, whole);
        if (inside.w > 0 && inside.h > 0) out.push_back(inside);
    }
    return out;
}

SDL_Rect Bounds(const std::vector<SDL_Rect>& parts) {
    SDL_Rect all{0, 0, 0, 0};
    for (const SDL_Rect& r : parts) Unite(all, r);
    return all;
}

bool DrawList::operator==(const DrawList& o) const {
    if (width != o.width || height != o.height || commands.size() != o.commands.size() ||
        vertices.size() != o.vertices.size())
        return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].SameAs(o.commands[i]) || commands[i].firstVertex != o.commands[i].firstVertex)
            return false;
    return vertices.empty() ||
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

}  // namespace purrfall
