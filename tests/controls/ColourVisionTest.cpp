// The "Show levels" marks against colour blindness: the eleven cats are rendered as the game draws them,
// seen through the three dichromacies (Machado, Oliveira and Fernandes 2009, full severity, on linear RGB),
// and every pair of levels must stay distinguishable by its marks. Without marks some cats' colours come
// close; the test prints the closest pairs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace purrfall {
namespace {

constexpr int SIZE = 160;
constexpr int MARK = 60;

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision VISIONS[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// RGBA pixels of a picture rasterised at a size, composited over the game's cream background.
struct Rgb {
    double r, g, b;
};
using Image = std::vector<Rgb>;

SDL_Surface* Rasterise(const std::string& path, int size) {
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    if (!source) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(source, size, size);
    SDL_RWclose(source);
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

void Over(Image& image, SDL_Surface* picture, int atX, int atY) {
    const auto* px = static_cast<const std::uint8_t*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const int tx = atX + x, ty = atY + y;
            if (tx < 0 || ty < 0 || tx >= SIZE || ty >= SIZE) continue;
            const std::uint8_t* p = px + y * picture->pitch + x * 4;
            const double a = p[3] / 255.0;
            Rgb& d = image[std::size_t(ty * SIZE + tx)];
            d = {d.r * (1 - a) + p[0] / 255.0 * a, d.g * (1 - a) + p[1] / 255.0 * a,
                 d.b * (1 - a) + p[2] / 255.0 * a};
        }
}

Image Cat(int level, bool marked) {
    Image image(SIZE * SIZE, Rgb{0xfd / 255.0, 0xf3 / 255.0, 0xe7 / 255.0});
    char path[256];
    std::snprintf(path, sizeof path, "%s/art/cats/cat%02d_face0.svg", PURRFALL_ASSET_DIR, level);
    SDL_Surface* cat = Rasterise(path, SIZE);
    EXPECT_NE(cat, nullptr) << path;
    if (!cat) return image;
    Over(image, cat, 0, 0);
    SDL_FreeSurface(cat);
    if (marked) {
        std::snprintf(path, sizeof path, "%s/art/ui/level_marks/mark%02d.svg", PURRFALL_ASSET_DIR, level);
        SDL_Surface* mark = Rasterise(path, MARK);
        EXPECT_NE(mark, nullptr) << path;
        if (mark) {
            // Where the game wears it: low on the cat's belly, to the right.
            Over(image, mark, SIZE / 2 + int(SIZE * 0.21) - MARK / 2, SIZE / 2 + int(SIZE * 0.25) - MARK / 2);
            SDL_FreeSurface(mark);
        }
    }
    return image;
}

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Gamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Rgb See(const Rgb& c, const Vision* vision) {
    if (!vision) return c;
    const double l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double o[3];
    for (int i = 0; i < 3; ++i)
        o[i] = vision->m[i][0] * l[0] + vision->m[i][1] * l[1] + vision->m[i][2] * l[2];
    return {Gamma(o[0]), Gamma(o[1]), Gamma(o[2])};
}

// CIELAB (D65) of an sRGB colour.
std::array<double, 3> Lab(const Rgb& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    x = f(x), y = f(y), z = f(z);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double DeltaE(const Rgb& a, const Rgb& b) {
    const auto la = Lab(a), lb = Lab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// A cat's colour as a player who tells cats apart by colour sees it: the mean over its body (the pixels that
// are not background).
Rgb MeanColour(const Image& image, const Vision* vision) {
    const Rgb background{0xfd / 255.0, 0xf3 / 255.0, 0xe7 / 255.0};
    Rgb sum{0, 0, 0};
    int n = 0;
    for (const Rgb& c : image) {
        if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) <
            0.02)
            continue;
        const Rgb seen = See(c, vision);
        sum = {sum.r + seen.r, sum.g + seen.g, sum.b + seen.b};
        ++n;
    }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : background;
}

// How different the place where the mark sits looks, pixel by pixel.
double MarkDifference(const Image& a, const Image& b, const Vision* vision) {
    const int x0 = SIZE / 2 + int(SIZE * 0.21) - MARK / 2, y0 = SIZE / 2 + int(SIZE * 0.25) - MARK / 2;
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y0 + MARK; ++y)
        for (int x = x0; x < x0 + MARK; ++x) {
            if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) continue;
            const std::size_t i = std::size_t(y * SIZE + x);
            sum += DeltaE(See(a[i], vision), See(b[i], vision));
            ++n;
        }
    return sum / n;
}

// Where the marks differ, they differ in black on white: far beyond any colour nuance.
constexpr double DISTINGUISHABLE = 15.0;

TEST(ColourVision, EveryPairOfLevelsStaysDistinguishableWithTheMarksOn) {
    ASSERT_EQ(IMG_Init(0), 0);
    std::vector<Image> plain, marked;
    for (int level = 1; level <= 11; ++level) {
        plain.push_back(Cat(level, false));
        marked.push_back(Cat(level, true));
    }
    for (const Vision& vision : VISIONS) {
        struct Pair {
            int a, b;
            double plain;
        };
        std::vector<Pair> pairs;
        for (int a = 0; a < 11; ++a)
            for (int b = a + 1; b < 11; ++b) {
                const double withMarks = MarkDifference(marked[a], marked[b], &vision);
                EXPECT_GT(withMarks, DISTINGUISHABLE)
                    << vision.name << ": levels " << a + 1 << " and " << b + 1 << " look alike with marks";
                pairs.push_back(
                    {a + 1, b + 1, DeltaE(MeanColour(plain[a], &vision), MeanColour(plain[b], &vision))});
            }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.plain < y.plain; });
        std::printf("[ %s ] closest cat colours without marks (delta E):", vision.name);
        for (int i = 0; i < 3; ++i) std::printf(" %d-%d (%.1f)", pairs[i].a, pairs[i].b, pairs[i].plain);
        std::printf("\n");
    }
}

}  // namespace
}  // namespace purrfall
