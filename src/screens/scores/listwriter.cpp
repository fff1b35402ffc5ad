// Writing a high-score list to disk with the kept results it takes.
#include "screens/scores/listwriter.h"

#include <cerrno>

#include "screens/scores/keptresults.h"

WriteFault replace_list(const char *path, const std::string &text, const std::vector<std::string> &taken) {
  ReplaceOptions options;
  options.in_place_when_folder_refuses = taken.empty();
  StagedReplacement list(path, text, options);
  if (list.fault() != WriteFault::None || list.written_in_place()) return list.fault();
  const std::string temporary = list.temporary();
  if (!take_results(taken, temporary)) return write_fault_of(errno);  // the new list goes unused
  const WriteFault fault = list.put_in_place();
  if (fault != WriteFault::None) {
    put_back_results(taken, temporary);  // before the temporary goes
    return fault;
  }
  remove_taken_results(taken, temporary);
  return WriteFault::None;
}
