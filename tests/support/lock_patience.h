// A list lock's patience made short for one scope: a test that holds a lock
// elsewhere sees the writer give up in a tenth of a second instead of the
// game's three. The patience it had comes back at the end of the scope.
#pragma once

#include "screens/scores/scorefile.h"

namespace testenv {

class LockPatience {
 public:
  explicit LockPatience(int ms) : saved_(list_lock_patience_ms) { list_lock_patience_ms = ms; }
  ~LockPatience() { list_lock_patience_ms = saved_; }
  LockPatience(const LockPatience &) = delete;
  LockPatience &operator=(const LockPatience &) = delete;

 private:
  int saved_;
};

}  // namespace testenv
