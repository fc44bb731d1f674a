// The debug description of a save: each changed key with its type and a digest of its value. Logged
// before and after the transaction, it lets a test that kills the game mid-save check the file
// against exactly the saves the log says were done.
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

#include "engine/core/Fnv1a.h"
#include "engine/platform/PrefsStore.h"

namespace engine {
namespace {

std::string Describe(const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return "i:" + std::to_string(*number);
  const std::string& text = std::get<std::string>(value);
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
  return "s:" + std::to_string(text.size()) + ":" + digest;
}

}  // namespace

std::string PrefsStore::DescribeChanges() const {
  std::string out = clearAll_ ? "*=cleared" : "";
  for (const auto& [key, entry] : entries_) {
    if (!entry.dirty) continue;
    if (!out.empty()) out += ' ';
    out += key + '=' + (entry.deleted ? std::string("deleted") : Describe(entry.value));
  }
  return out;
}

}  // namespace engine
