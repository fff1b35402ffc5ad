// The name entry's typing, as plain functions of the keys typed: up to ten
// upper-case letters, digits and spaces, ended with Return.
#pragma once

#include <string>

// The most characters the entry takes.
constexpr int MAX_NAME_TYPED = 10;

// The name as the player types it, key by key.
struct NameTyping {
  std::string name;      // what is shown and signed; Return alone keeps the last one
  int caret_x = 0;       // where the caret stands
  int typed = 0;         // characters taken, whatever was erased since
  bool finished = false; // Return, or any key once MAX_NAME_TYPED were taken

  NameTyping(const std::string &last_name, int text_x);
  // One key typed (scan code << 8 | character).
  // Letters are taken upper-case, digits and spaces as they are, Backspace
  // erases the last; anything else is ignored.
  void key(int event);
  // A character was taken (or one erased): the name typed shows, and the
  // last name is gone.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// How far the caret moves for a character; 0 for one the entry ignores.
int caret_advance(char c);
