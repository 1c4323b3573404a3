#pragma once
// The character display's own font: 5 x 7 dots per character.

namespace artwork {

constexpr int DOT_COLUMNS = 5;
constexpr int DOT_ROWS = 7;

// Whether dot (column, row) of character `c` is dark; row 0 is the top.
bool DotIsSet(char c, int column, int row);

} // namespace artwork
