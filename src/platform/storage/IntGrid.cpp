/*
 * Keeps a grid of ints row after row in a single vector, with each access checked by IndexOf.
 */
#include "storage/IntGrid.h"

#include <stdexcept>
#include <string>

namespace purrfall {

// No rows, or a negative size, gives 0 x 0, while 3 x 0 keeps its three empty rows. this-> picks
// the corrected members over the parameters.
IntGrid::IntGrid(int rows, int columns, int fill)
    : rows(rows > 0 && columns >= 0 ? rows : 0),
      columns(rows > 0 && columns >= 0 ? columns : 0),
      values(static_cast<std::size_t>(this->rows) * static_cast<std::size_t>(this->columns), fill) {}

int IntGrid::At(int row, int column) const {
    return values[IndexOf(row, column)];
}

void IntGrid::Set(int row, int column, int value) {
    values[IndexOf(row, column)] = value;
}

std::size_t IntGrid::IndexOf(int row, int column) const {
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        throw std::out_of_range("IntGrid: cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") is outside " + std::to_string(rows) + " x " + std::to_string(columns));
    // With 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
}

}  // namespace purrfall
