// The jump the instructions' picture shows: the row of cells before it and
// after it ('*' the selected peg, 'o' a peg, '.' a hole), and where each row
// stands in the picture. The generator draws them; the tests read them back
// from the picture and check that the rules make the one from the other.
#pragma once

namespace gen {

inline constexpr const char *INSTRUCTIONS_BEFORE = "*o.";
inline constexpr const char *INSTRUCTIONS_AFTER = "..*";
inline constexpr int INSTRUCTIONS_CELL = 24;
inline constexpr int INSTRUCTIONS_BEFORE_X = 20, INSTRUCTIONS_AFTER_X = 132, INSTRUCTIONS_ROWS_Y = 22;

}  // namespace gen
