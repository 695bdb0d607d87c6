// The world map's landscape regions and landmark cells, and the tests of a map
// cell (column, row) against them. Every bound is inclusive.
#pragma once

#include <span>

#include "platform/colours.h"

namespace grendara {

// One map cell: columns 1-100 west to east, rows 1-49 north to south.
struct Cell {
  int column, row;
};

// A rectangle of the map and the colour of its box on the minimap.
struct Region {
  int firstColumn, lastColumn;
  int firstRow, lastRow;
  int minimapColour;
};

inline constexpr Region northForest{20, 75, 2, 18, colour::brown};
inline constexpr Region eastForest{30, 90, 10, 25, colour::green};
inline constexpr Region woods{10, 45, 35, 45, colour::lightGreen};
inline constexpr Region snowfield{65, 90, 30, 45, colour::white};

// A facility's cells and the colour of their points on the minimap.
struct Landmark {
  std::span<const Cell> cells;
  int minimapColour;
};

// The cells are listed in the order the minimap plots them.
inline constexpr Cell kMissionControlCells[] = {{42, 27}};
inline constexpr Cell kShootingRangeCells[] = {{48, 30}};
inline constexpr Cell kGunStoreCells[] = {{80, 18}, {48, 27}};
inline constexpr Cell kLodgeCells[] = {{30, 40}, {70, 40}, {50, 17}};

inline constexpr Landmark missionControl{kMissionControlCells, colour::white};
inline constexpr Landmark shootingRange{kShootingRangeCells, colour::lightMagenta};
inline constexpr Landmark gunStore{kGunStoreCells, colour::yellow};
inline constexpr Landmark lodge{kLodgeCells, colour::magenta};

constexpr bool inRegion(const Region& region, int column, int row) {
  return column >= region.firstColumn && column <= region.lastColumn && row >= region.firstRow &&
         row <= region.lastRow;
}

// The two forests overlap; a cell in either one shows the forest.
constexpr bool isForestCell(int column, int row) {
  return inRegion(northForest, column, row) || inRegion(eastForest, column, row);
}

// The plain is whatever no region claims, the cells just off the map included.
constexpr bool isPlainCell(int column, int row) {
  return !isForestCell(column, row) && !inRegion(woods, column, row) &&
         !inRegion(snowfield, column, row);
}

constexpr bool isLandmark(const Landmark& landmark, int column, int row) {
  for (const Cell& cell : landmark.cells) {
    if (cell.column == column && cell.row == row) return true;
  }
  return false;
}

}  // namespace grendara
