// The maker's web site, opened in the player's browser.
#pragma once

// The address every screen's web link opens.
extern const char *const web_address;

// Starts `xdg-open <address>` without a shell and without waiting for it.
// The child is reaped in the background; a missing xdg-open harms nothing.
// Returns true when the child was started.
bool open_weblink(void);
