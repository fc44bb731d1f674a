/*
 * Checks the on-disk raster store: a saved raster comes back with its exact pixels and offset, and
 * anything else comes back as null. A RasterKey decides the file, so tests reach a stored file
 * through FileOf to damage it or set its age. Saving also prunes the folder to its size limit,
 * oldest files first. The last tests cover the choice of the default folder and the checksum,
 * which need no store.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SurfacePattern.h"
#include "engine/render/RasterStore.h"
#include "tests/engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::RasterKey;
using engine::RasterOffset;
using engine::RasterStore;

constexpr const char* kArt = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'/>";

using rendertest::Pattern;
using rendertest::SamePixels;
using rendertest::Surface;

class RasterStoreTest : public ::testing::Test {
 protected:
  // An empty path would mean that no temporary folder could be made, and the test stops there.
  void SetUp() override { ASSERT_FALSE(root_.path().empty()); }
  engine::testing::TempDir root_;
  const RasterKey key_{kArt, 30, 30, 20, SDL_PIXELFORMAT_ARGB8888, false};
};

TEST_F(RasterStoreTest, GivesBackTheSavedPixelsAndOffsetInAnOwnerOnlyFolder) {
  // The test does not create this subfolder, so its permissions are the store's doing.
  const RasterStore store(root_ / "rasters");
  const Surface saved = Pattern(30, 20);
  RasterOffset offset;
  EXPECT_EQ(store.Load(key_, offset), nullptr) << "nothing saved yet";
  store.Save(key_, *saved, {4, 7});
  const Surface loaded(store.Load(key_, offset));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(SamePixels(*saved, *loaded));
  EXPECT_EQ(offset.x, 4);
  EXPECT_EQ(offset.y, 7);
  // Masked to the permission bits and compared for equality, so a single bit for group or others
  // fails.
  EXPECT_EQ(fs::status(store.dir()).permissions() & fs::perms::all, fs::perms::owner_all);
  int files = 0;
  for (const auto& e : fs::directory_iterator(store.dir())) {
    ++files;
    EXPECT_EQ(e.path().extension(), ".raster") << "no temporary file is left: " << e.path();
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RasterStoreTest, OtherArtSizesOrFormatsAreNotServedTheSavedRaster) {
  const RasterStore store(root_.path());
  store.Save(key_, *Pattern(30, 20));
  // A trailing space leaves the drawing alike but changes the text, and the text is what the key
  // goes by.
  const std::string otherArt = std::string(kArt) + " ";
  // Each entry differs from the saved key in one field, so a field left out of the lookup shows up
  // as a hit at its index.
  const std::vector<RasterKey> others{
      {otherArt, 30, 30, 20, SDL_PIXELFORMAT_ARGB8888, false},
      {kArt, 31, 30, 20, SDL_PIXELFORMAT_ARGB8888, false},
      {kArt, 30, 30, 21, SDL_PIXELFORMAT_ARGB8888, false},
      {kArt, 30, 30, 20, SDL_PIXELFORMAT_ABGR8888, false},
      {kArt, 30, 30, 20, SDL_PIXELFORMAT_ARGB8888, true},
  };
  for (std::size_t i = 0; i < others.size(); ++i) {
    RasterOffset offset;
    EXPECT_EQ(store.Load(others[i], offset), nullptr) << "key " << i;
  }
}

// A stored file damaged in some way is ignored, and the next save replaces it.
struct Damage {
  const char* what;
  std::function<void(std::string&)> apply;
};

class RasterStoreDamage : public RasterStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RasterStoreDamage, IsIgnoredAndReplaced) {
  const RasterStore store(root_.path());
  const Surface saved = Pattern(30, 20);
  store.Save(key_, *saved);
  const fs::path file = store.FileOf(key_);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The cases write to byte 28 and cut the file to 88 bytes, so it must be longer than that for
  // them to do damage.
  ASSERT_GT(bytes.size(), 100u);
  GetParam().apply(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  RasterOffset offset;
  EXPECT_EQ(store.Load(key_, offset), nullptr) << GetParam().what;
  // The damaged file is still in place under the same name, so this save must overwrite it and not
  // take it for a stored raster.
  store.Save(key_, *saved);
  const Surface again(store.Load(key_, offset));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(SamePixels(*saved, *again));
}

// The file is an 88-byte header followed by 30 * 20 * 4 = 2400 bytes of pixels. Its middle, byte
// 1244, therefore falls among the pixels, while bytes 0 and 28 are in the header.
INSTANTIATE_TEST_SUITE_P(
    Render, RasterStoreDamage,
    ::testing::Values(Damage{"a pixel changed", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
                      Damage{"the last byte lost", [](std::string& b) { b.pop_back(); }},
                      Damage{"a byte appended", [](std::string& b) { b.push_back('x'); }},
                      Damage{"the stored width changed", [](std::string& b) { b[28] ^= 1; }},
                      Damage{"the magic changed", [](std::string& b) { b[0] = 'X'; }},
                      Damage{"only the header left", [](std::string& b) { b.resize(88); }},
                      Damage{"empty", [](std::string& b) { b.clear(); }}));

TEST_F(RasterStoreTest, PastItsLimitTheOldestFilesGo) {
  // One file takes 2488 bytes and the limit is two and a half files, 6220: two fit with 4976, a
  // third makes 7464 and forces one out.
  const std::size_t oneFile = 88 + 30 * 20 * 4;
  const RasterStore store(root_.path(), 2 * oneFile + oneFile / 2);
  std::vector<RasterKey> keys;
  // The widths only make the keys differ; the same 30 x 20 pixels are saved each time, so the
  // files are equal in size.
  for (int width : {30, 31, 32, 33}) keys.push_back({kArt, width, 30, 20, SDL_PIXELFORMAT_ARGB8888, false});
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(10);
  for (std::size_t i = 0; i < 3; ++i) {
    store.Save(keys[i], *Pattern(30, 20));
    // Ages are set by hand, a minute apart and hours back, so the order doesn't depend on how
    // finely the file system keeps time. The fourth file keeps its real time and is the newest.
    fs::last_write_time(store.FileOf(keys[i]), base + std::chrono::minutes(i));
  }
  // The third save already pruned the first; the fourth prunes the second.
  store.Save(keys[3], *Pattern(30, 20));
  EXPECT_FALSE(fs::exists(store.FileOf(keys[0])));
  EXPECT_FALSE(fs::exists(store.FileOf(keys[1])));
  EXPECT_TRUE(fs::exists(store.FileOf(keys[2])));
  EXPECT_TRUE(fs::exists(store.FileOf(keys[3])));
}

TEST_F(RasterStoreTest, WithoutAFolderNothingIsKept) {
  // An empty path is also what DefaultDir gives when it finds no home, so saving and loading must
  // both cope with it.
  const RasterStore store{fs::path{}};
  store.Save(key_, *Pattern(30, 20));
  RasterOffset offset;
  EXPECT_EQ(store.Load(key_, offset), nullptr);
}

TEST(RasterStoreFolder, FollowsTheCacheHomeElseTheHomeFolder) {
  EXPECT_EQ(RasterStore::DefaultDir("/x/cache", "/home/p"), fs::path("/x/cache/splitshot/rasters"));
  // A cache home that is not an absolute path is passed over, just like an empty one.
  EXPECT_EQ(RasterStore::DefaultDir("relative", "/home/p"), fs::path("/home/p/.cache/splitshot/rasters"));
  EXPECT_EQ(RasterStore::DefaultDir("", "/home/p"), fs::path("/home/p/.cache/splitshot/rasters"));
  EXPECT_EQ(RasterStore::DefaultDir(nullptr, nullptr), fs::path());
}

TEST(RasterStoreChecksum, EveryChangedOrMovedWordChangesIt) {
  std::vector<unsigned char> data(1000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
  const std::uint64_t sum = RasterStore::Checksum(data.data(), data.size());
  // Takes in the first and last byte, both sides of the boundary between bytes 15 and 16, and one
  // in the middle; flipping a single bit must show in each.
  for (std::size_t at : {0u, 8u, 15u, 16u, 500u, 999u}) {
    std::vector<unsigned char> changed = data;
    changed[at] ^= 1;
    EXPECT_NE(RasterStore::Checksum(changed.data(), changed.size()), sum) << at;
  }
  std::vector<unsigned char> swapped = data;
  // Swaps the 8-byte words at 0 and 16. They start with 0 and 112, so the data really changes,
  // though a plain sum of words would not.
  std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 16);
  EXPECT_NE(RasterStore::Checksum(swapped.data(), swapped.size()), sum) << "words swapped between lanes";
  // One byte less must give another sum, so a shortened input is noticed too.
  EXPECT_NE(RasterStore::Checksum(data.data(), data.size() - 1), sum);
}

}  // namespace
