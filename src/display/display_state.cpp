// The owner of the display's one state.
#include "display/display_state.h"

DisplayState &display_state() {
  static DisplayState state;
  return state;
}
