// Noticing a close asked for from outside (the close button, a signal), and the exit status it leaves.
#include "desktop/closing.h"

#include <atomic>

namespace {

std::atomic<bool> closing{false};

}  // namespace

void request_close() { closing.store(true); }
bool close_requested() { return closing.load(); }
