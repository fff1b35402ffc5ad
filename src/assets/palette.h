// The game's inks, by name: the screens draw with them, and the tests look
// for them (tests/tools/screen_points.cpp prints them for the checks of the
// real game).
#pragma once

#include <allegro.h>

struct Ink {
  int r, g, b;
  // As the library's colour of the current depth.
  int colour() const { return makecol(r, g, b); }
  // As 0xRRGGBB.
  constexpr int rgb() const { return r << 16 | g << 8 | b; }
};

// Words on paper.
inline constexpr Ink MAROON_INK{100, 10, 20};      // the results' lines, the news under a board
inline constexpr Ink PINK_INK{255, 34, 255};       // the name entry's prompt, the browser's column titles
inline constexpr Ink BLACK_INK{0, 0, 0};           // the name being typed
inline constexpr Ink WHITE_INK{255, 255, 255};     // the browser's board names, on the green
inline constexpr Ink BROWN_INK{41, 22, 0};         // the browser's heading, the instructions, the generator's lettering
inline constexpr Ink RUST_INK{41, 7, 0};           // the instructions' line on the puzzles
inline constexpr Ink PLAYER_RED_INK{238, 64, 57};  // a player's name in the browser's list
inline constexpr Ink NUMBER_BLUE_INK{9, 54, 174};  // the pegs and the time in the browser's list

// The walnut card laid over a screen.
inline constexpr Ink CARD_WALNUT{58, 36, 20};      // the card itself
inline constexpr Ink CARD_SHADOW{40, 30, 20};      // the soft shadow it casts
inline constexpr Ink CARD_EDGE{36, 22, 12};        // its dark edge
inline constexpr Ink CARD_BRASS{201, 160, 84};     // the brass rule along its top
inline constexpr Ink CARD_BRASS_SHADE{122, 88, 46};
inline constexpr Ink CARD_TEXT_SHADOW{20, 10, 4};
inline constexpr Ink CARD_CREAM{246, 232, 200};    // its text
inline constexpr Ink CARD_AMBER{240, 190, 90};     // a file or key named in it

// The keyboard's focus mark: a brass ring with a dark rim either side, in a
// warm glow.
inline constexpr Ink FOCUS_RIM{64, 34, 8};           // the dark edges of the ring
inline constexpr Ink FOCUS_BRASS_LIT{255, 242, 186};  // the ring where the light falls (top)
inline constexpr Ink FOCUS_BRASS_SHADE{214, 150, 40}; // the ring away from it (bottom)
inline constexpr Ink FOCUS_GLOW{255, 214, 110};

// The hint's rings on the board: round a peg and the hole it lands in.
inline constexpr Ink HINT_GLOW{255, 196, 80};        // the soft glow outside
inline constexpr Ink HINT_EDGE{70, 30, 8};           // the dark edge that keeps it clear
inline constexpr Ink HINT_AMBER{255, 170, 40};       // the amber band
inline constexpr Ink HINT_LIGHT{255, 222, 140};      // the light along the band
inline constexpr Ink HINT_DOT_EDGE{120, 60, 10};     // the dot in the landing hole: its edge,
inline constexpr Ink HINT_DOT{255, 176, 48};         // the dot,
inline constexpr Ink HINT_DOT_LIGHT{255, 236, 170};  // and its bright middle

// A hole no jump can reach, answering a click.
inline constexpr Ink REFUSED_RED{200, 30, 20};
inline constexpr Ink REFUSED_GLOW{255, 90, 60};

// The pause button: walnut lit from the top, a brass rim and a cream sign.
inline constexpr Ink PAUSE_WOOD_TOP{128, 76, 42};
inline constexpr Ink PAUSE_WOOD_BOTTOM{70, 38, 20};
inline constexpr Ink PAUSE_BRASS{214, 170, 90};
inline constexpr Ink PAUSE_SIGN{246, 232, 200};
