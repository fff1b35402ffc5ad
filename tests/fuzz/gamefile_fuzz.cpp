// Start-up's checks of the datafile and of a layout picture on any bytes:
// they must never read outside what they are given, whatever the bytes claim.
// The first byte picks the check, so one corpus serves both.
#include <cstddef>
#include <cstdint>

#include "assets/data_items.h"
#include "kits/filecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const DatafileNeeds needs{DATA_ITEMS, drawn_data_items()};
  if (size == 0) return 0;
  if (data[0] == 'B')
    layout_sound(data, size);
  else
    datafile_sound(data, size, needs);
  return 0;
}
