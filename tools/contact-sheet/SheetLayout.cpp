/*
 * Turns layout text into sections of cells, one line at a time, with the first word choosing the
 * statement. Order carries meaning: a cell joins the latest section, a placed layer joins the
 * latest cell, and a break waits for the next cell. The first bad line ends the reading with its
 * number and the reason in the error text, whose emptiness is what Ok() reports. Sections read
 * before that line stay in the result, so Ok() has to be asked before they are used.
 */
#include "SheetLayout.h"

#include <charconv>
#include <sstream>

namespace purrfall {

namespace {

// Needs two characters from position at, so callers check the length first. Both must be hex
// digits: "1e" gives 30, while "1g" stops after one digit and is refused.
bool ParseHexByte(const std::string& text, std::size_t at, std::uint8_t& out) {
    unsigned value = 0;
    auto [end, fault] = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    if (fault != std::errc() || end != text.data() + at + 2) return false;
    out = static_cast<std::uint8_t>(value);
    return true;
}

// A leading # selects a colour, which must be # and four pairs: "#ff000080" is red 255, alpha 128.
// Anything else is kept as a path, without a look at whether the file exists.
bool ParseLayer(const std::string& token, SheetLayer& layer) {
    if (token.empty()) return false;
    if (token[0] != '#') {
        layer.svgPath = token;
        return true;
    }
    if (token.size() != 9) return false;
    return ParseHexByte(token, 1, layer.red) && ParseHexByte(token, 3, layer.green) &&
           ParseHexByte(token, 5, layer.blue) && ParseHexByte(token, 7, layer.alpha);
}

}  // namespace

SheetLayout SheetLayout::Parse(const std::string& text) {
    SheetLayout layout;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool pendingBreak = false;
    auto fail = [&](const std::string& why) {
        layout.error = "line " + std::to_string(lineNumber) + ": " + why;
        return layout;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNumber;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        if (keyword == "section") {
            std::string colour;
            SheetSection section;
            if (!(words >> colour) || colour.size() != 6 || !ParseHexByte(colour, 0, section.red) ||
                !ParseHexByte(colour, 2, section.green) || !ParseHexByte(colour, 4, section.blue))
                return fail("section needs a colour RRGGBB");
            layout.sections.push_back(section);
            // A section starts on a row of its own, so a break left over from the previous one is
            // dropped.
            pendingBreak = false;
        } else if (keyword == "break") {
            pendingBreak = true;
        } else if (keyword == "cell") {
            if (layout.sections.empty()) return fail("cell before the first section");
            SheetCell cell;
            std::string stack;
            // The whole stack is read as one word, so neither the paths nor the bars between them
            // may have spaces around or inside them.
            if (!(words >> cell.width >> cell.height >> stack) || cell.width <= 0 || cell.height <= 0 ||
                cell.width > 4096 || cell.height > 4096)
                return fail("cell needs a width, a height (1..4096) and its layers");
            std::size_t start = 0;
            // The comparison includes the end so that a trailing bar is noticed: in "a.svg|" the
            // second piece starts at 6, the length, is empty and is refused. After a normal last
            // piece, start is one past the length and the loop ends.
            while (start <= stack.size()) {
                std::size_t bar = stack.find('|', start);
                if (bar == std::string::npos) bar = stack.size();
                SheetLayer layer;
                if (!ParseLayer(stack.substr(start, bar - start), layer))
                    return fail("bad layer '" + stack.substr(start, bar - start) + "'");
                cell.layers.push_back(layer);
                start = bar + 1;
            }
            // Only the next cell takes the break, and several breaks in a row act as one.
            cell.breakBefore = pendingBreak;
            pendingBreak = false;
            layout.sections.back().cells.push_back(cell);
        } else if (keyword == "place") {
            if (layout.sections.empty() || layout.sections.back().cells.empty())
                return fail("place before any cell");
            PlacedLayer placed;
            std::string token;
            // X and Y have no range check and may be negative; the part outside the cell is
            // clipped when it is drawn. The last word is a single layer and is not split at bars.
            if (!(words >> placed.x >> placed.y >> placed.width >> placed.height >> token) ||
                placed.width <= 0 || placed.height <= 0 || placed.width > 4096 || placed.height > 4096)
                return fail("place needs x, y, a width, a height (1..4096) and one layer");
            if (!ParseLayer(token, placed.layer)) return fail("bad layer '" + token + "'");
            layout.sections.back().cells.back().placed.push_back(placed);
        } else {
            return fail("unknown statement '" + keyword + "'");
        }
    }
    return layout;
}

bool SheetLayout::Ok() const {
    return error.empty();
}

const std::string& SheetLayout::Error() const {
    return error;
}

const std::vector<SheetSection>& SheetLayout::Sections() const {
    return sections;
}

}  // namespace purrfall
