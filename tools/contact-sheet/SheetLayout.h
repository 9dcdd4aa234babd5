// A contact sheet's layout, read from a small text file: bands of one background colour ("section"),
// each a flow of cells; a cell is a stack of layers drawn bottom to top, each layer an SVG path relative
// to the asset root or a flat colour. Sizes are in sheet pixels.
//
// File format, one statement a line; a line whose first word starts with # is a comment:
//   section RRGGBB           start a new band with this background colour
//   cell W H LAYER|LAYER...  a W x H cell; LAYER is a path ("cats/cat01_face0.svg") or #RRGGBBAA
//   place X Y W H LAYER      one more layer of the cell above, drawn into its own box inside the cell
//                            (X, Y from the cell's top-left), after the cell's stack: for mock-up screens
//   break                    continue on a new row of the band
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace purrfall {

struct SheetLayer {
    std::string svgPath;  // empty for a flat colour
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct PlacedLayer {
    int x = 0, y = 0, width = 0, height = 0;
    SheetLayer layer;
};

struct SheetCell {
    int width = 0;
    int height = 0;
    bool breakBefore = false;
    std::vector<SheetLayer> layers;
    std::vector<PlacedLayer> placed;
};

struct SheetSection {
    std::uint8_t red = 255, green = 255, blue = 255;
    std::vector<SheetCell> cells;
};

class SheetLayout {
public:
    // Reads the layout text. On a malformed line it stops and Error() names the line and the fault.
    static SheetLayout Parse(const std::string& text);

    bool Ok() const;
    const std::string& Error() const;
    const std::vector<SheetSection>& Sections() const;

private:
    std::vector<SheetSection> sections;
    std::string error;
};

}  // namespace purrfall
