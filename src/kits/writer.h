// Every file the game writes while it runs (the high-score lists and the
// results kept beside them, the settings file) is written by one thread of
// its own, the writer, so that the frame loop never waits for a disk: the
// screen shows the new state at once, and the write follows.
//
// A write is a job for one file. The jobs of one file run one after
// another in the order they were given, so the last one given wins; jobs of
// other files go on meanwhile. A job that cannot be done yet (a list locked
// by another window) says so and is run again a moment later, the jobs
// behind it for the same file waiting for it.
//
// Where the system gives no thread, queue_write says so and the caller
// writes itself (the writer is tried again at the next write).
#pragma once

#include <functional>
#include <string>

enum class WriteStep {
  Done,   // the job has ended
  Again,  // the job waits for something: run it again in WRITE_RETRY_MS
};

// How soon a job that said Again runs again: once a frame.
constexpr int WRITE_RETRY_MS = 16;

// A job. `ending`: the game is on its way out; a job waiting for something
// should not wait any longer.
using WriteJob = std::function<WriteStep(bool ending)>;

// Hands `job` to the writer, to run after every job given before for
// `file`. With `replaces`, jobs given for `file` that have not started yet
// are dropped (the new one writes the file whole). False, and nothing
// queued, when the writer has no thread.
bool queue_write(const std::string &file, WriteJob job, bool replaces = false);

// Waits until every job given so far has ended. With `ending`, they are
// told the game is on its way out.
void wait_for_writes(bool ending = false);

// Whether jobs are queued or running.
bool writes_under_way();

// Waits for every job given so far, telling them the game is on its way
// out, then ends the writer's thread (the next write starts it again): the
// game's last word on its files.
void finish_writes();
