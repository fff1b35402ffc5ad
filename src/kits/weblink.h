// The web link: the game's own about page, opened in the player's browser.
#pragma once

#include <string>

// The page every screen's web link opens.
constexpr const char *ABOUT_PAGE = "about.html";

// The about page's address: file:// and the real, absolute path of
// ABOUT_PAGE in the working directory (the game's data folder), with every
// byte but letters, digits, "-._~" and "/" percent-encoded.
std::string web_address();

// Starts `xdg-open <address>` without a shell and without waiting for it.
// The opener runs detached, in a session of its own, with default signal
// handling and no descriptor of the game's but its standard ones: the game
// keeps no child process and no thread for it, whatever the opener does.
// Returns true when the opener was started; false without xdg-open on PATH.
bool open_weblink(void);

// Whether the page could not be opened, told once: no opener on PATH, or
// the last opener ended saying it could not (no browser). A look, never a
// wait: an opener still running has not failed yet.
bool take_weblink_failure();

// The about page's file, for a player who opens it by hand.
std::string about_page_path();
