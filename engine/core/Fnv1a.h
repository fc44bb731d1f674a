#pragma once
// FNV-1a, 64 bits: a cheap, stable hash for cache keys and digests (not for anything an attacker picks).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr std::uint64_t kFnv1aBasis = 14695981039346656037ull;

// Continues `hash` over the bytes, so a key can be hashed field by field.
inline std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = kFnv1aBasis) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}
inline std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = kFnv1aBasis) {
  return Fnv1a(text.data(), text.size(), hash);
}

}  // namespace engine
