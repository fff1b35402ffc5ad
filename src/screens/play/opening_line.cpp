// Reading and writing a strategy board's best line from its opening.
#include "screens/play/opening_line.h"

#include <sstream>

// The comment's lines come first, each prefixed "# ", then the pegs, proven and jumps rows in the
// order parse_opening_line reads them, then one "r1 c1 r2 c2" row per jump.
std::string format_opening_line(const OpeningLine &line, const std::string &comment) {
  std::string out;
  std::istringstream notes(comment);
  // An empty comment writes no row, and a final newline in the comment adds no empty "# " row,
  // since getline stops at the end.
  for (std::string note; std::getline(notes, note);) out += "# " + note + "\n";
  out += "pegs " + std::to_string(line.pegs) + "\n";
  out += std::string("proven ") + (line.proven ? "yes" : "no") + "\n";
  out += "jumps " + std::to_string(line.jumps.size()) + "\n";
  for (const Jump &j : line.jumps)
    out += std::to_string(j.from_row) + " " + std::to_string(j.from_col) + " " + std::to_string(j.to_row) + " " +
           std::to_string(j.to_col) + "\n";
  return out;
}

namespace {

// A whole number from 0 to `most`, the whole of `word`.
bool number(const std::string &word, int most, int &value) {
  // At most four digits, so stoi cannot overflow; a sign, a space or an empty word is refused. For
  // example, with most 225, "225" passes and "226" fails.
  if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(word);
  return value <= most;
}

}  // namespace

std::string parse_opening_line(const std::string &text, OpeningLine &line) {
  // The line is reset first, so after a failure it holds only what was read before the error.
  line = OpeningLine{};
  std::istringstream in(text);
  std::string row;
  std::vector<std::string> rows;
  // Blank and '#' rows are dropped wherever they stand, even between jumps; the fields are then
  // found by their position among the remaining rows.
  while (std::getline(in, row))
    if (!row.empty() && row[0] != '#') rows.push_back(row);
  const auto field = [&rows](std::size_t at, const char *name, std::string &value) {
    const std::string prefix = std::string(name) + " ";
    // The name must be followed by exactly one space. "pegs  2" gives the value " 2", which number
    // then refuses.
    if (at >= rows.size() || rows[at].compare(0, prefix.size(), prefix) != 0) return false;
    value = rows[at].substr(prefix.size());
    return true;
  };
  std::string pegs, proven, jumps;
  int count = 0;
  // A line must leave from 1 to GRID_SIDE * GRID_SIDE pegs.
  if (!field(0, "pegs", pegs) || !number(pegs, GRID_SIDE * GRID_SIDE, line.pegs) || line.pegs == 0)
    return "no count of pegs where it begins";
  if (!field(1, "proven", proven) || (proven != "yes" && proven != "no")) return "no \"proven yes\" or \"proven no\"";
  line.proven = proven == "yes";
  if (!field(2, "jumps", jumps) || !number(jumps, GRID_SIDE * GRID_SIDE, count)) return "no count of jumps";
  // The row count must match exactly: a missing jump row or any extra row fails here.
  if (rows.size() != 3 + static_cast<std::size_t>(count)) return "not as many jumps as it says";
  for (int i = 0; i < count; ++i) {
    std::istringstream words(rows[3 + i]);
    std::string w[5];
    int v[4];
    // The fifth word is read only to catch extra numbers. Words that are missing stay empty, and
    // number refuses them.
    words >> w[0] >> w[1] >> w[2] >> w[3] >> w[4];
    for (int k = 0; k < 4; ++k)
      if (!number(w[k], GRID_SIDE - 1, v[k])) return "jump " + std::to_string(i + 1) + " is not four cells' numbers";
    if (!w[4].empty()) return "jump " + std::to_string(i + 1) + " has more than four numbers";
    line.jumps.push_back(Jump{v[0], v[1], v[2], v[3]});
  }
  return "";
}

std::string read_opening_line(const std::string &text, const Grid &opening, OpeningLine &line) {
  const std::string why = parse_opening_line(text, line);
  if (!why.empty()) return why;
  // Each jump removes one peg. For example, an opening of 24 pegs with 22 jumps must say "pegs 2".
  if (count_pegs(opening, GRID_SIDE) - static_cast<int>(line.jumps.size()) != line.pegs)
    return "its jumps do not leave the pegs it says";
  return "";
}
