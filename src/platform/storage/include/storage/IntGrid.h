// A rectangle of whole numbers, Rows() × Columns(), stored row by row: the accessory grids of the save file
// (row = cat index, column = accessory index). A grid without rows has no columns either.
#pragma once

#include <vector>

namespace purrfall {

class IntGrid {
public:
    IntGrid() = default;
    IntGrid(int rows, int columns, int fill = 0);

    int Rows() const { return rows; }
    int Columns() const { return columns; }
    // Both throw std::out_of_range outside the grid.
    int At(int row, int column) const;
    void Set(int row, int column, int value);
    // Row-major, Rows() × Columns() values.
    const std::vector<int>& Values() const { return values; }

    bool operator==(const IntGrid& other) const = default;

private:
    std::size_t IndexOf(int row, int column) const;

    int rows = 0;
    int columns = 0;
    std::vector<int> values;
};

}  // namespace purrfall
