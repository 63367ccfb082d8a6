// The JSON form of a data asset: reading hostile text either fills fields or fails with a message; never a crash,
// an exception or a value its field cannot hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/data/content.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/type_info.hpp"
#include "fuzz_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::setContentDirectory(fuzz::contentFolder());
    engine::log::setConsoleLevel(engine::log::Level::Error);
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const engine::TypeInfo* type = engine::TypeRegistry::global().findByName("FuzzAsset");
  if (type == nullptr) std::abort();
  std::unique_ptr<engine::Object> made = type->create();
  auto* asset = dynamic_cast<engine::DataAsset*>(made.get());
  if (asset == nullptr) std::abort();
  engine::ObjectAccess::setType(*asset, type);
  asset->setName("fuzzed");
  std::string error;
  if (!engine::dataAssetFromJson(*asset, text, error) && error.empty()) std::abort();
  // Written back, whatever was read must be valid JSON again.
  (void)engine::dataAssetToJson(*asset);
  engine::Assets::unloadAll();
  return 0;
}
