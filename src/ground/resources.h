// The sprite set, the datafile and the main font.
#pragma once

#include <string>
#include <vector>

// Creates buffer and loads the 26 GIF sprites, in their fixed order.
void load();
// Frees b, r, s, cursor, buffer, exitb and menub (only on the two exit paths
// that ask for it).
void destroy();
// Loads the datafile into `datafile`, or leaves it empty when the file is
// missing or damaged (its structure is checked before the library reads it).
void load_data();
// Names every file of the set that is missing or unusable: sprites,
// datafile (8 items, bitmaps where the screens draw them) and the main font
// (missing, or unable to draw: each of a few test characters must leave ink).
std::vector<std::string> missing_resources();
