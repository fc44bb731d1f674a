/*
 * Checks that the rasters one start loads for its first frame are read ahead by the next start.
 * Each start is a FirstFrameRasters over the same store folder: loads go through it, Finish ends
 * the first frame, and a list file in the folder carries the keys to the following start. served()
 * counts the loads answered from the read-ahead, which is how the tests tell them from plain store
 * reads.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SurfacePattern.h"
#include "engine/render/FirstFrameRasters.h"
#include "engine/render/RasterStore.h"
#include "tests/engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FirstFrameRasters;
using engine::RasterKey;
using engine::RasterOffset;
using engine::RasterStore;

constexpr const char* kSky = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'/>";
constexpr const char* kHill = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'/>";

using rendertest::Pattern;
using rendertest::SamePixels;
using rendertest::Surface;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FirstFrameRastersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    store_ = std::make_unique<RasterStore>(root_ / "rasters");
    // Both rasters are stored before any start, so Load succeeds with or without a read-ahead and
    // only served() shows the difference.
    store_->Save(sky_, *skyPixels_, {2, 3});
    store_->Save(hill_, *hillPixels_);
  }
  // One start: the first frame asks for `keys`, then is shown. Says how many came read ahead.
  std::size_t Start(const std::vector<RasterKey>& keys) {
    FirstFrameRasters start(store_->dir());
    for (const RasterKey& key : keys) {
      RasterOffset offset;
      const Surface got(start.Load(*store_, key, offset));
      EXPECT_NE(got, nullptr);
      // The sky is the one saved with an offset, so it shows that pixels and offset both survive
      // either way of loading.
      if (got && key.source == sky_.source) {
        EXPECT_TRUE(SamePixels(*got, *skyPixels_));
        EXPECT_EQ(offset.x, 2);
        EXPECT_EQ(offset.y, 3);
      }
    }
    // What was loaded up to here is what the next start can read ahead, so this comes after the
    // loop.
    start.Finish();
    return start.served();
  }

  engine::testing::TempDir root_;
  std::unique_ptr<RasterStore> store_;
  const RasterKey sky_{kSky, 30, 30, 20, SDL_PIXELFORMAT_ARGB8888, true};
  const RasterKey hill_{kHill, 8, 0, 0, SDL_PIXELFORMAT_ARGB8888, false};
  const Surface skyPixels_ = Pattern(30, 20, 1);
  const Surface hillPixels_ = Pattern(8, 4, 2);
};

TEST_F(FirstFrameRastersTest, TheNextStartGetsTheSameRastersReadAhead) {
  EXPECT_EQ(Start({sky_, hill_}), 0u) << "nothing was listed yet";
  const std::string listed = ReadAll(FirstFrameRasters::ListFile(store_->dir()));
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(Start({sky_, hill_}), 2u);
  EXPECT_EQ(ReadAll(FirstFrameRasters::ListFile(store_->dir())), listed) << "an unchanged list is kept";

  // A frame that no longer draws the hill gets the sky ahead; the list then drops the hill.
  EXPECT_EQ(Start({sky_}), 1u);
  // The list in force was left by the sky-only start, so the hill comes from the store and only
  // the sky counts.
  EXPECT_EQ(Start({sky_, hill_}), 1u);
}

TEST_F(FirstFrameRastersTest, OnlyTheSameKeyInTheSameStoreIsServedFromTheReadAhead) {
  Start({sky_});
  FirstFrameRasters start(store_->dir());
  RasterOffset offset;
  // Changed art has a key of its own, and nothing stored for it yet.
  const std::string changed = std::string(kSky) + " ";
  EXPECT_EQ(Surface(start.Load(*store_, {changed, 30, 30, 20, SDL_PIXELFORMAT_ARGB8888, true}, offset)),
            nullptr);
  const RasterStore other(root_ / "other");
  // These two misses must not use up the raster read ahead: the sky is still served from it below.
  EXPECT_EQ(Surface(start.Load(other, sky_, offset)), nullptr) << "another folder holds no such raster";
  EXPECT_EQ(start.served(), 0u);
  const Surface got(start.Load(*store_, sky_, offset));
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(SamePixels(*got, *skyPixels_));
  EXPECT_EQ(start.served(), 1u);
  // Handed out once: a second ask reads the store, as any raster not read ahead.
  const Surface again(start.Load(*store_, sky_, offset));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(start.served(), 1u);
}

TEST_F(FirstFrameRastersTest, ADamagedListReadsNothingAheadAndIsWrittenAgain) {
  Start({sky_, hill_});
  const fs::path list = FirstFrameRasters::ListFile(store_->dir());
  const std::string good = ReadAll(list);
  // In order: no bytes, foreign text, one byte short, one byte too many, and the right length with
  // all but the first 12 bytes overwritten.
  const std::vector<std::string> damaged{
      "",
      "not a list at all",
      good.substr(0, good.size() - 1),
      good + "x",
      good.substr(0, 12) + std::string(good.size() - 12, '\xff'),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    // The temporary stream closes at the end of this statement, so the damaged bytes are in the
    // file before Start reads it.
    std::ofstream(list, std::ios::binary | std::ios::trunc) << damaged[i];
    EXPECT_EQ(Start({sky_, hill_}), 0u) << "damage " << i;
    // Finding nothing usable, the start loads both from the store and notes them again in the same
    // order, which gives back the same bytes.
    EXPECT_EQ(ReadAll(list), good) << "damage " << i;
  }
}

TEST_F(FirstFrameRastersTest, WhatIsMadeAheadInTheBackgroundIsNotListed) {
  {
    FirstFrameRasters start(store_->dir());
    RasterOffset offset;
    SDL_FreeSurface(start.Load(*store_, sky_, offset));
    // This load falls within the first frame, so only the note argument keeps the hill off the
    // list.
    SDL_FreeSurface(start.Load(*store_, hill_, offset, /*note=*/false));
    start.Finish();
    SDL_FreeSurface(start.Load(*store_, hill_, offset));  // after the first frame: not listed either
    // A second Finish must not bring in the hill loaded since the first one.
    start.Finish();
  }
  EXPECT_EQ(Start({sky_, hill_}), 1u);
}

}  // namespace
