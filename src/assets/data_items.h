// The datafile "images/test1.dat": its items by role. The generator writes
// the items in this order, the screens draw them by these numbers, and the
// checks of the real game name them by role (tests/tools/dump_items.cpp).
#pragma once

#include <cstddef>
#include <vector>

enum DataItem {
  ITEM_CREDITS_A,      // credits: the thanks
  ITEM_SPARE,          // a peg no screen draws
  ITEM_MENU_BG,        // the main menu's background
  ITEM_COMMON_BG,      // every other screen's background
  ITEM_RESULTS_PANEL,  // the results' panel
  ITEM_CREDITS_C,      // credits: the typefaces
  ITEM_CREDITS_B,      // credits: the people
  ITEM_PLAY_PICTURE,   // the play screen's plaque over the clock
  DATA_ITEMS
};

struct DataItemRole {
  DataItem item;
  const char *role;  // a file name's stem: letters and underscores
  bool drawn;        // a screen draws it as a bitmap
};

// Every item, in the datafile's order.
inline constexpr DataItemRole DATA_ITEM_ROLES[] = {
    {ITEM_CREDITS_A, "credits_a", true},
    {ITEM_SPARE, "spare", false},
    {ITEM_MENU_BG, "menu_bg", true},
    {ITEM_COMMON_BG, "common_bg", true},
    {ITEM_RESULTS_PANEL, "results_panel", true},
    {ITEM_CREDITS_C, "credits_c", true},
    {ITEM_CREDITS_B, "credits_b", true},
    {ITEM_PLAY_PICTURE, "play_picture", true},
};

constexpr bool data_item_roles_in_order() {
  if (sizeof DATA_ITEM_ROLES / sizeof DATA_ITEM_ROLES[0] != DATA_ITEMS) return false;
  for (std::size_t k = 0; k < DATA_ITEMS; ++k)
    if (DATA_ITEM_ROLES[k].item != static_cast<DataItem>(k)) return false;
  return true;
}
static_assert(data_item_roles_in_order(), "DATA_ITEM_ROLES holds every item once, in the datafile's order");

// The items a usable datafile must hold as bitmaps.
inline std::vector<int> drawn_data_items() {
  std::vector<int> drawn;
  for (const DataItemRole &r : DATA_ITEM_ROLES)
    if (r.drawn) drawn.push_back(r.item);
  return drawn;
}
