// The CPU rasteriser against SDL's own software renderer: the same commands, the same pixels within
// filtering differences; the same pixels whatever the number of threads; a list that hides everything
// before it drops it; two frames that draw the same are equal lists.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PixelDifference.h"
#include "render/DrawList.h"
#include "render/Rasterizer.h"
#include "render/SdlBackend.h"

namespace purrfall::test {
namespace {

// The size of each surface and list here, so pictures from both renderers compare pixel by pixel.
// It holds 160 × 120 = 19200 pixels, the base for the shares of differing pixels and for the
// damage area.
constexpr int W = 160, H = 120;

// A 40 × 30 picture: a soft disc (transparent corners, half-transparent rim) in four coloured quarters.
std::unique_ptr<RenderImage> Disc() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Pixels are addressed as y * 40 + x, which needs rows without padding: 40 pixels of 4 bytes
    // give a pitch of 160.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const float dx = (x + 0.5f - 20) / 20, dy = (y + 0.5f - 15) / 15,
                        r = std::sqrt(dx * dx + dy * dy);
            // r is the distance from the centre in units of the half axes, 1 on the rim. Pixel
            // (20, 15) has r of about 0.04 and is opaque, (0, 15) has about 0.98 and gets 128, and
            // the corner (0, 0) has about 1.37 and gets 0.
            const Uint32 a = r > 1 ? 0 : r > 0.85f ? 128 : 255;
            // Four different quarters make a wrong flip or a wrong turn show up as wrong colours,
            // which a disc of one colour would hide.
            const Uint32 rgb = x < 20 ? (y < 15 ? 0xff2020 : 0x20ff20) : (y < 15 ? 0x2020ff : 0xffff40);
            px[y * 40 + x] = a << 24 | rgb;
        }
    auto image = RenderImage::FromSurface(s);
    SDL_FreeSurface(s);
    return image;
}

std::unique_ptr<RenderImage> Solid(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL_FillRect takes a pixel value already in the surface's format, so argb needs no
    // SDL_MapRGBA as long as the surface is ARGB8888.
    SDL_FillRect(s, nullptr, argb);
    auto image = RenderImage::FromSurface(s);
    SDL_FreeSurface(s);
    return image;
}

// Brings a surface into the RGBA byte order of Picture, with rows packed tightly: the source is
// walked by its own pitch, the target by width * 4, so row padding never reaches a comparison.
Picture Read(SDL_Surface* s) {
    Picture p;
    p.width = s->w, p.height = s->h;
    p.rgba.resize(std::size_t(s->w) * s->h * 4);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                      p.rgba.data(), s->w * 4);
    return p;
}

// The reference picture: replays the list through an SDL software renderer that draws into a
// surface of its own.
Picture WithSdl(const DrawList& list) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawColor(r, 30, 40, 50, 255);
    SDL_RenderClear(r);
    DrawWithRenderer(list, r, {0, 0, W, H});
    // SDL queues render commands, so the surface's pixels may be read only after the flush.
    SDL_RenderFlush(r);
    Picture p = Read(s);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return p;
}

Picture WithRasterizer(const DrawList& list, int threads) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    // The same background as WithSdl clears to: 0x1e, 0x28 and 0x32 are 30, 40 and 50. Translucent
    // commands blend with it, so the two values have to change together.
    SDL_FillRect(s, nullptr, 0xff1e2832);
    Rasterizer(threads).Draw(list, s, {0, 0, W, H});
    Picture p = Read(s);
    SDL_FreeSurface(s);
    return p;
}

// Each case is recorded once and the same list goes to both renderers. A case passes on two
// measures: the mean difference, which catches a slight error everywhere, and the share of pixels
// more than 24 levels off, which catches a large error in a few places.
TEST(Rasterizer, DrawsWhatSdlsSoftwareRendererDraws) {
    auto disc = Disc();
    auto brick = Solid(16, 16, 0xffc08040);
    // Each vertex holds a position, a colour and a texture coordinate from 0 to 1 across the
    // picture. The alpha of 160 makes the textured triangle blend as well as sample.
    SDL_Vertex fan[3] = {{{20, 100}, {255, 255, 255, 160}, {0, 0}},
                         {{70, 60}, {255, 255, 255, 160}, {1, 0}},
                         {{90, 115}, {255, 255, 255, 160}, {1, 1}}};
    SDL_Vertex solid[3] = {{{100, 10}, {40, 200, 90, 255}, {0, 0}},
                           {{150, 30}, {40, 200, 90, 255}, {0, 0}},
                           {{120, 60}, {40, 200, 90, 255}, {0, 0}}};
    const SDL_Rect clip{30, 20, 60, 50};
    const struct {
        const char* what;
        std::function<void(DrawList&)> record;
        double share;  // of pixels allowed past 24 levels: the edges of turned pictures and triangles
    } cases[] = {
        {"opaque and translucent fills",
         [](DrawList& l) {
             // Fractional edges with an allowed share of 0: both sides have to settle on the same
             // whole pixels. The second fill overlaps the first, so it blends over both red and
             // background.
             l.Fill({10.6f, 5.2f, 50, 40}, {200, 10, 10, 255});
             l.Fill({30, 20, 90.7f, 60}, {10, 200, 250, 100});
         },
         0},
        {"a picture at its own size, tinted and faded",
         [&](DrawList& l) {
             // At 40 × 30 on whole coordinates each source pixel lands on one target pixel, so
             // there is no filtering to differ and the share can be 0.
             l.Copy(disc.get(), nullptr, {12, 14, 40, 30}, {255, 255, 255, 255});
             l.Copy(disc.get(), nullptr, {60, 50, 40, 30}, {255, 128, 64, 180});
         },
         0},
        {"a picture scaled up and down",
         [&](DrawList& l) {
             l.Copy(disc.get(), nullptr, {5, 5, 97, 71}, {});
             l.Copy(disc.get(), nullptr, {110, 80, 23, 17}, {});
         },
         0.01},
        {"a part of a picture, opaque, stretched",
         [&](DrawList& l) {
             // The part is stretched 12.5 times across and 3.75 times down. The brick has one
             // colour throughout, so filtering cannot change a pixel and only the placing of the
             // edges is tested.
             const SDL_Rect part{4, 4, 8, 8};
             l.Copy(brick.get(), &part, {20, 20, 100, 30}, {});
         },
         0},
        {"a picture turned and flipped",
         [&](DrawList& l) {
             l.Copy(disc.get(), nullptr, {30, 20, 80, 60}, {}, 33.0f);
             l.Copy(disc.get(), nullptr, {100, 60, 40, 30}, {}, 0.0f, true, false);
             l.Copy(disc.get(), nullptr, {100, 10, 40, 30}, {255, 255, 255, 200}, 200.0f, false, true);
         },
         0.03},
        {"triangles, plain and with a picture",
         [&](DrawList& l) {
             l.Triangles(disc.get(), fan, 3);
             l.Triangles(nullptr, solid, 3);
         },
         0.02},
        {"a clip",
         [&](DrawList& l) {
             // The clip ends before x = 90 and y = 70, so the disc placed at (70, 50) keeps only
             // its upper left 20 × 20 pixels.
             l.SetClip(&clip);
             l.Fill({0, 0, W, H}, {250, 250, 0, 200});
             l.Copy(disc.get(), nullptr, {70, 50, 40, 30}, {});
             l.SetClip(nullptr);
         },
         0},
    };
    for (const auto& c : cases) {
        DrawList list(W, H);
        c.record(list);
        // A share of 0.01 allows 192 of the 19200 pixels past the 24 levels, 0.03 allows 576.
        const PixelDifference d = Compare(WithSdl(list), WithRasterizer(list, 1), 24);
        EXPECT_LT(d.mean, 1.5) << c.what << ": " << d.Describe();
        // Less or equal, because the cases with a share of 0 pass only with exactly 0.
        EXPECT_LE(d.shareOver, c.share) << c.what << ": " << d.Describe();
    }
}

TEST(Rasterizer, DrawsTheSamePixelsOnOneThreadOrMany) {
    auto disc = Disc();
    DrawList list(W, H);
    // Forty overlapping translucent copies, whose result depends on the order of blending. The
    // first starts at (-10, -10), outside the target, and the last reaches x = 123 + 69 = 192,
    // past the right edge. Alpha ends at 100 + 39 * 3 = 217, still within a Uint8. The bytes have
    // to be equal, with no tolerance.
    for (int i = 0; i < 40; ++i)
        list.Copy(disc.get(), nullptr,
                  {float(i * 7 % 140) - 10, float(i * 13 % 110) - 10, 30.0f + i, 22.0f + i},
                  {255, 255, 255, Uint8(100 + i * 3)}, float(i * 23));
    EXPECT_EQ(WithRasterizer(list, 1).rgba, WithRasterizer(list, 5).rgba);
}

TEST(DrawList, AnOpaqueCoverDropsWhatItHidesAndRepeatedFramesCompareEqual) {
    auto disc = Disc();
    auto wall = Solid(8, 8, 0xff336699);
    auto frame = [&](float x) {
        DrawList list(W, H);
        list.Fill({0, 0, W, H}, {10, 10, 10, 255});
        list.Copy(disc.get(), nullptr, {x, 10, 40, 30}, {});
        list.Copy(wall.get(), nullptr, {0, 0, W, H}, {});  // an opaque picture over everything
        list.Copy(disc.get(), nullptr, {x, 50, 40, 30}, {}, 12.0f);
        return list;
    };
    const DrawList a = frame(10), b = frame(10), moved = frame(11);
    ASSERT_EQ(a.Commands().size(), 2u) << "the fill and the first disc lie under the wall";
    EXPECT_TRUE(a == b);
    // The first disc is gone from both lists, so only the turned disc above the wall, at x = 11
    // instead of 10, tells them apart.
    EXPECT_FALSE(a == moved);
    // A translucent cover, or one under a clip, hides nothing.
    DrawList list(W, H);
    list.Fill({0, 0, W, H}, {10, 10, 10, 255});
    // Alpha 254 is one step short of opaque, so the fill below it has to stay in the list.
    list.Fill({0, 0, W, H}, {10, 10, 10, 254});
    const SDL_Rect clip{0, 0, W, H};
    list.SetClip(&clip);
    // The clip spans the whole target, yet a copy under it still drops nothing: both fills and the
    // copy make three commands.
    list.Copy(wall.get(), nullptr, {0, 0, W, H}, {});
    EXPECT_EQ(list.Commands().size(), 3u);
}

// A frame drawn over the last one only where their commands differ shows what the whole frame shows.
TEST(DrawList, DrawingOnlyTheDamageShowsTheWholeNextFrame) {
    auto disc = Disc();
    auto wall = Solid(8, 8, 0xff336699);
    // The defaults describe the frame before; each case names only the fields that change.
    struct Scene {
        float x = 20, w = 40, angle = 0;
        Uint8 alpha = 255;
        bool extra = false;
        bool triangle = false;
        float fillX = 5;
        bool early = false;   // a copy that comes first, under everything else
        float cornerX = 110;  // the last copy, far from the others
        int dropped = -1;     // one of the small discs along the bottom gone
    };
    auto frame = [&](const Scene& s) {
        DrawList list(W, H);
        list.Fill({0, 0, W, H}, {10, 10, 10, 255});
        // A command this early shifts the place of each later one in the list. Comparing the lists
        // place by place would call them all changed, and the damage would break the limit of half
        // the target.
        if (s.early) list.Copy(disc.get(), nullptr, {150, 100, 20, 20}, {});
        list.Copy(wall.get(), nullptr, {100, 60, 50, 50}, {});
        list.Copy(disc.get(), nullptr, {s.x, 20, s.w, 30}, {255, 255, 255, s.alpha}, s.angle);
        if (s.extra) list.Fill({s.fillX, 70, 30, 30}, {200, 40, 40, 160});
        if (s.triangle) {
            const SDL_Vertex v[3] = {{{60, 80}, {20, 200, 20, 200}, {0, 0}},
                                     {{90, 110}, {20, 200, 20, 200}, {0, 0}},
                                     {{50, 115}, {20, 200, 20, 200}, {0, 0}}};
            list.Triangles(nullptr, v, 3);
        }
        // The discs start at x = 4, 30, 56, 82, 108 and 134 and are 12 wide, so 14 pixels lie
        // between neighbours. Dropping number 2 changes only the box from x = 56 to 68.
        for (int i = 0; i < 6; ++i)
            if (i != s.dropped) list.Copy(disc.get(), nullptr, {4.0f + 26.0f * float(i), 104, 12, 12}, {});
        list.Copy(disc.get(), nullptr, {s.cornerX, 5, 40, 30}, {});
        return list;
    };
    // Adds up the parts, which is the area covered only while they do not overlap; the loop over
    // pairs below checks that.
    auto area = [](const std::vector<SDL_Rect>& parts) {
        int pixels = 0;
        for (const SDL_Rect& r : parts) pixels += r.w * r.h;
        return pixels;
    };
    const Scene before;
    struct Case {
        const char* what;
        Scene after;
    };
    const Case cases[] = {
        {"moved", {.x = 31}},
        {"turned", {.angle = 33}},
        {"faded", {.alpha = 90}},
        {"added", {.extra = true}},
        {"triangles", {.triangle = true}},
        {"added under everything", {.early = true}},
        {"one of a row gone", {.dropped = 2}},
        {"changed far apart", {.cornerX = 116, .dropped = 2}},
        {"gone, added and moved at once", {.x = 26, .early = true, .cornerX = 100, .dropped = 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawList a = frame(before), b = frame(c.after);
        const std::vector<SDL_Rect> damage = Damage(&a, b);
        EXPECT_GT(area(damage), 0);
        EXPECT_LT(area(damage), W * H / 2) << "only the changed parts";
        for (std::size_t i = 0; i < damage.size(); ++i)
            for (std::size_t j = i + 1; j < damage.size(); ++j)
                EXPECT_FALSE(SDL_HasIntersection(&damage[i], &damage[j])) << "parts overlap";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        Rasterizer rasterizer(3);
        // The surface holds all of the old frame before the parts of the new one are drawn. A
        // change that the damage misses leaves old pixels behind, and the comparison with a full
        // drawing of b finds them.
        rasterizer.Draw(a, s, {0, 0, W, H});
        rasterizer.DrawParts(b, s, {0, 0, W, H}, damage);
        const PixelDifference d = Compare(Read(s), WithRasterizer(b, 1), 1);
        EXPECT_EQ(d.shareOver, 0.0) << "largest " << d.largest;
        // And back again: what went away is drawn over too.
        rasterizer.DrawParts(a, s, {0, 0, W, H}, Damage(&b, a));
        // The case "added" becomes a removal in this direction, and "one of a row gone" becomes an
        // addition.
        const PixelDifference back = Compare(Read(s), WithRasterizer(a, 1), 1);
        EXPECT_EQ(back.shareOver, 0.0) << "largest " << back.largest;
        SDL_FreeSurface(s);
    }
    // Two changes far apart are two parts, not the box around both.
    const DrawList first = frame(before), far = frame({.cornerX = 116, .dropped = 2});
    const std::vector<SDL_Rect> apart = Damage(&first, far);
    EXPECT_EQ(apart.size(), 2u);
    // A limit on the parts joins the nearest ones first and still covers every change.
    const std::vector<SDL_Rect> one = Damage(&first, far, 1);
    // The joined box has to meet both the disc at the top right and the one missing from the
    // bottom row.
    ASSERT_EQ(one.size(), 1u);
    for (const SDL_Rect& r : apart) EXPECT_TRUE(SDL_HasIntersection(&one[0], &r));
    // On fractional pixels a GPU covers every pixel whose centre lies in the box, one past the truncated box
    // the rasteriser draws: the damage holds it, or the GPU's old pixel stays on the screen.
    const struct {
        const char* what;
        Scene after;
        int right;  // one past the last pixel a GPU covers
    } fractions[] = {{"a scaled copy moved by a fraction", {.x = 20.6f, .w = 44}, 65},
                     {"a fill on fractional pixels", {.extra = true, .fillX = 5.6f}, 36}};
    // The copy ends at 20.6 + 44 = 64.6. Pixel 64 has its centre at 64.5 and is covered, so the
    // right end is 65, while the truncated box ends at 20 + 44 = 64. The fill ends at 35.6, which
    // covers pixel 35 and gives 36 against 35.
    for (const auto& c : fractions) {
        SCOPED_TRACE(c.what);
        const DrawList a = frame(before), b = frame(c.after);
        const SDL_Rect damage = Bounds(Damage(&a, b));
        EXPECT_GE(damage.x + damage.w, c.right);
    }
    const DrawList a = frame(before), same = frame(before);
    // Equal frames give no parts at all; without an earlier frame the whole target is one part.
    const std::vector<SDL_Rect> none = Damage(&a, same), all = Damage(nullptr, a);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].w, W);
    EXPECT_EQ(all[0].h, H);
}

}  // namespace
}  // namespace purrfall::test
