#include "desktop/closing.h"

#include <atomic>

namespace {

std::atomic<bool> closing{false};

}  // namespace

void request_close() { closing.store(true); }
bool close_requested() { return closing.load(); }
