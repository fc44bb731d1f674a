// The preference store's whole file: any bytes as prefs.sqlite3, opened through the store. A file it
// takes is rewritten in full from what it read, and reopening finds the same keys, values and types.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "splitshot-fuzz-prefs-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    engine::Log::SetEchoToStderr(false);  // a damaged file is the common case here, and says so
    return fs::path(made);
  }();
  return folder;
}

void Empty(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const fs::path& folder = Folder();
  Empty(folder);
  {
    std::ofstream out(folder / engine::PrefsStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  engine::PrefsStore store;
  if (!store.Open(folder)) return 0;
  const auto read = store.Entries();
  store.DeleteAll();
  for (const auto& [key, value] : read) {
    if (const int* number = std::get_if<int>(&value)) {
      store.SetInt(key, *number);
    } else {
      store.SetString(key, std::get<std::string>(value));
    }
  }
  FUZZ_CHECK(store.Save());
  store.Close();

  engine::PrefsStore again;
  FUZZ_CHECK(again.Open(folder));
  FUZZ_CHECK(again.Entries() == read);
  again.Close();
  Empty(folder);
  return 0;
}
