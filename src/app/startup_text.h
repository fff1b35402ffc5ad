// The message start-up gives when game files could not be loaded: the real
// cause when it is not damage (no more files may be opened, permission
// denied), else the files missing or damaged.
#pragma once

#include <string>
#include <vector>

std::string startup_failure_text(const std::vector<std::string> &unloaded);
