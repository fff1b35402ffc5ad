// The instructions and the credits: a page of text or pictures, the web
// link and a MENU button.
#include "screens/presentation/info.h"

#include <optional>

#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/presentation/info_layout.h"

namespace {

enum class Page { Instructions, Credits };

void draw_instructions(BITMAP *target) {
  ALFONT_FONT *font = assets().main_font;
  alfont_set_font_size(font, INSTRUCTIONS_TEXT_SIZE);
  draw_sprite(target, assets().sprites.instructions_picture, INSTRUCTIONS_PICTURE_X, INSTRUCTIONS_PICTURE_Y);
  for (const TextLine &l : INSTRUCTIONS_TEXT)
    alfont_textprintf_aa_ex(target, font, INSTRUCTIONS_TEXT_X, l.y, l.ink.colour(), -1, "%s", l.text);
}

void draw_credits(BITMAP *target) {
  for (const PlacedItem &p : CREDITS_PICTURES) draw_sprite(target, item(p.item), p.x, p.y);
}

class InfoScreen : public FrameScreen {
 public:
  explicit InfoScreen(Page page) : page_(page) {}

  std::optional<Next> act(const FrameInput &in) override {
    for (const InputEvent &e : in.events) {
      // Escape is checked before anything else. While it is held down, every other event is
      // skipped.
      if (escape_.leaves_on(e)) return Next::main_menu();
      if (escape_.down()) continue;
      // A click acts only on the place under it, and a click outside every place does nothing. A
      // click is not passed on to the focus keys.
      if (const std::optional<Click> click = clicks_.on(e)) {
        const InfoPlace *place = place_at(INFO_PLACES, click->x, click->y);
        if (place && act_on(place->action)) return Next::main_menu();
        continue;
      }
      const FocusKey key = take_focus_key(e);
      // A press acts on the focused place: MENU leaves the screen, and the web link opens while
      // the screen stays.
      if (key == FocusKey::Press && act_on(INFO_PLACES[focus_].action)) return Next::main_menu();
      // The new focus is marked only when it actually changes, so a key that cannot move it
      // further shows no move.
      const int moved = button_row_step(focus_, INFO_PLACE_COUNT, key);
      if (moved != focus_) {
        focus_ = moved;
        mark_focus_moved();
      }
    }
    return std::nullopt;
  }

  // The order is the background, then the page, then the places' pictures, then the focus box on
  // top of them all.
  void draw(BITMAP *target) override {
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    if (page_ == Page::Instructions)
      draw_instructions(target);
    else
      draw_credits(target);
    draw_place_pictures(target, assets().sprites, INFO_PLACES);
    if (focus_shown()) draw_focus_box(target, INFO_PLACES[focus_].area);
  }

  // Only the focused place's box is reported.
  std::vector<HotSpot> focus_areas() const override { return {focus_box_reach(INFO_PLACES[focus_].area)}; }

 private:
  // What a click on the place, or a press of the focus on it, does: true
  // when the screen is left (for the menu).
  static bool act_on(InfoAction action) {
    if (action == InfoAction::Menu) return true;
    open_weblink();
    return false;
  }

  Page page_;
  EscapeKey escape_;
  ClickTracker clicks_;
  // This starts the focus on MENU, the second of the places.
  int focus_ = INFO_FIRST_FOCUS;
};

}  // namespace

// Both pages run the same screen. The page chosen decides only what is drawn between the
// background and the places.
Next run_instructions(FrameRun &frames) {
  InfoScreen page(Page::Instructions);
  return run_frames(page, frames);
}

Next run_credits(FrameRun &frames) {
  InfoScreen page(Page::Credits);
  return run_frames(page, frames);
}
