// Names of the files the game makes beside a player's files: NAME-PID-TAG,
// the pid of the process that made one and 16 lower-case hex digits of
// chance. A player's own "hoplar0.txt.new-backup" never has that form, so
// the game removes or takes up only files provably its own, and tells
// whether the process that made one still runs.
#pragma once

#include <sys/types.h>

#include <string>

// "PID-TAG" for a new file of this process: a fresh tag each call.
std::string own_name_suffix();

// When `name` is `prefix` PID "-" TAG and nothing more, its pid; else 0.
// With `rest`, anything may follow the tag and goes to *rest.
pid_t own_name_pid(const std::string &name, const std::string &prefix, std::string *rest = nullptr);

// Whether a process of that pid runs (one of another user's counts).
bool process_alive(pid_t pid);
