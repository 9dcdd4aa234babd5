// A picture on a user-interface element, drawn into the element's rectangle.
//
// Simple stretches the picture over the rect (or fits it, preserveAspect). Sliced keeps the corners of
// the picture (sliceBorder, in picture pixels: left, bottom, right, top) at their size and stretches the
// middle; with no picture and a cornerRadius above 0 the image is a plain rounded rectangle of its
// colour. Filled shows the radial part fillAmount (0..1) of the picture, starting at the top and running
// clockwise (or counter-clockwise) round the centre - the countdown dials.
#pragma once

#include <array>
#include <string>

#include "ui/Graphic.h"

namespace purrfall {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    std::string picture;  // asset path; empty: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    std::array<float, 4> sliceBorder{0, 0, 0, 0};
    float cornerRadius = 0.0f;  // canvas units, for a picture-less rounded rectangle
    bool preserveAspect = false;
};

}  // namespace purrfall
