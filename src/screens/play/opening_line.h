// The best line known from a strategy board's opening, as the game files
// keep it (hints/<layout>.line): found once by a long search of the solver
// tool (hoplar_solver --best-line), with whether it is proven the best.
// A text file, so that a change to it reads as one:
//
//   # any number of comment lines
//   pegs 2
//   proven yes
//   jumps 22
//   3 7 5 7
//   ...
//
// one jump a line as "r1 c1 r2 c2" (the peg's row and column, then the
// landing hole's), 0-based in the 15 x 15 grid.
#pragma once

#include <string>
#include <vector>

#include "screens/play/rules.h"

struct OpeningLine {
  std::vector<Jump> jumps;
  int pegs = 0;         // the pegs it leaves
  bool proven = false;  // no line from the opening leaves fewer
};

// The file's text for `line`, its first lines `comment` (each line of it
// made a comment).
std::string format_opening_line(const OpeningLine &line, const std::string &comment);

// Reads the file's text into `line`: an empty string when it is one, else
// why not. Whether its jumps play from the board's opening is not looked at
// here (Solver::remember_line does).
std::string parse_opening_line(const std::string &text, OpeningLine &line);
// The same, for the board whose opening is `opening`: its jumps must also
// leave the pegs it says.
std::string read_opening_line(const std::string &text, const Grid &opening, OpeningLine &line);
