// Text on a user-interface element, drawn with the Noto Sans CJK face (found through fontconfig), which
// covers every language of the game. fontSize is in canvas units; the text wraps at the rect's width when
// wrap is on and is placed by alignment inside the rect.
//
// A label with a term follows the localisation: its text is the term in the current language, written
// again whenever the language changes. Rendered text is cached and made again only when text, size,
// colour, boldness, wrap width or scale change; opacity (and a button's tint) is applied when drawn.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "localization/LocalizedText.h"
#include "ui/Graphic.h"

namespace purrfall {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct LabelCache;

class Label : public Graphic {
public:
    Label();
    ~Label() override;

    std::string text;
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    // The localisation binding (term and token hooks); with a term, text is its translation.
    LocalizedText localized;
    // The rect follows the text's own size along these axes (a content size fitter).
    bool fitWidth = false;
    bool fitHeight = false;

    // The size the text takes in canvas units (wrapped at the rect's width when wrap is on).
    Vec2 PreferredSize();
    // The text, wrapped as it is drawn, does not fit the rect at its font size: it is wider, or its lines
    // (less the empty leading above the first and below the last) are taller. Half a canvas unit of slack
    // for rounding.
    bool Overflows();
    // The part of a line's height, in em, that holds no ink at the top and bottom of a block of text.
    static constexpr float LINE_LEADING = 0.45f;
    // The text follows at once, shown or hidden (a hidden label is not laid out until it shows).
    void SetTerm(std::string term) {
        localized.SetTerm(std::move(term));
        RefreshTerm();
    }
    // Plain text; also callable by name ("SetText") from scene buttons and animation events.
    void SetText(const std::string& newText) { text = newText; }
    // Writes text from the term when it is stale (language, table or hooks changed); true when it wrote.
    bool RefreshTerm();

    LabelCache& Cache() { return *cache; }
    // How many times the text has been rendered (the cache at work: drawing again costs nothing).
    int RenderCount() const;

private:
    std::unique_ptr<LabelCache> cache;
};

}  // namespace purrfall
