#pragma once
// FNV-1a: an order-sensitive, cheap, non-cryptographic hash, for telling inputs, files and runs apart (a bake's
// sources, a cache file's payload, a game state). Fnv1a64 and Fnv1a32 take bytes in pieces; fnv1a32/fnv1a64 hash
// one buffer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename Value, Value kOffsetBasis, Value kPrime>
class BasicFnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= kPrime;
    }
  }
  // The object's bytes as they are in memory: integers, floats, vectors; no padding, no pointers.
  template <typename T>
  void pod(const T& v) {
    static_assert(!std::is_pointer_v<T>, "hash what the pointer points to");
    bytes(&v, sizeof(T));
  }
  // The text's length first, so "ab"+"c" and "a"+"bc" differ.
  void text(std::string_view s) {
    pod(s.size());
    bytes(s.data(), s.size());
  }
  Value value() const { return value_; }

 private:
  Value value_ = kOffsetBasis;
};

using Fnv1a32 = BasicFnv1a<std::uint32_t, 2166136261u, 16777619u>;
using Fnv1a64 = BasicFnv1a<std::uint64_t, 14695981039346656037ull, 1099511628211ull>;

inline std::uint32_t fnv1a32(const void* data, std::size_t size) {
  Fnv1a32 hash;
  hash.bytes(data, size);
  return hash.value();
}
inline std::uint64_t fnv1a64(const void* data, std::size_t size) {
  Fnv1a64 hash;
  hash.bytes(data, size);
  return hash.value();
}

}  // namespace engine
