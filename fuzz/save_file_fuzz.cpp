// The save-file reader of the game's utilities (IOManager) is being written alongside this target. When it lands,
// replace the body below with a call that reads `data` as a save file and checks that a damaged file is refused
// with a message and leaves the stored progress untouched; add its seeds under corpus/save_file/.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)data;
  (void)size;
  return 0;  // TODO(save file reader): fuzz IOManager's reader here.
}
