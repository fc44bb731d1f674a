// The recording's bytes: everything read back as written, small enough for long runs, and a file
// that is not ours, cut short, changed or of another format version refused in words.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/replay/RecordingFile.h"

namespace {

using engine::InputOp;

// Fills the fields that ExpectSame compares with values that would show a loss: a seed using all
// 64 bits, a time with more digits than a float holds, quotes inside a stored string and a time
// scale of zero.
engine::Recording Sample() {
  engine::Recording r;
  r.gameVersion = "9.9.9";
  r.run = {{"mode", "level"}, {"level", 5}};
  r.result = {{"outcome", "completed"}, {"points", 1234}};
  r.store = {{"Coins", 250}, {"LevelData", "{\"a\":1}"}};
  r.seed = 0x1234567890abcdefull;
  r.clocks = {12.345678901234567, 20.5, 0.0133333333333, 777, 0.0f, "2026-12-24 18:15:02"};
  r.held = {InputOp::OfFocus(true, false), InputOp::OfMove({100.0625f, -3.5f}),
            InputOp::OfKey(engine::Key::Right, engine::input_detail::kKeyboard, true)};
  // The first and last frames have no input, so empty frames must keep their place too.
  const std::vector<std::vector<InputOp>> perFrame = {
      {},
      {InputOp::OfKey(engine::Key::Space, engine::input_detail::kInjected, true)},
      {InputOp::OfPointer(0, engine::input_detail::kTouch, true, {1919.9375f, 0}),
       InputOp::OfValue(InputOp::Kind::Stick, -0.73f), InputOp::OfValue(InputOp::Kind::Axis, 1.0f),
       InputOp::OfFocus(false, true),
       InputOp::OfRelease(engine::input_detail::kKeyboard | engine::input_detail::kMouse)},
      {},
  };
  // 1/60 has no short decimal form while 0.0167 and 0.3333 do; both sorts must come back bit for
  // bit.
  const double times[] = {1.0 / 60.0, 1.0 / 60.0, 0.0167, 0.3333};
  for (int i = 0; i < 4; ++i) {
    // The ops of all frames lie in one list, and a frame holds its start and count. The start is
    // the list's size before the insert, so the order matters: the four frames get 0+0, 0+1, 1+5
    // and 6+0.
    engine::RecordedFrame f{times[i], static_cast<std::uint32_t>(r.ops.size()),
                            static_cast<std::uint32_t>(perFrame[static_cast<size_t>(i)].size())};
    r.ops.insert(r.ops.end(), perFrame[static_cast<size_t>(i)].begin(),
                 perFrame[static_cast<size_t>(i)].end());
    r.frames.push_back(f);
  }
  // A frame with more ops than its tag byte counts.
  engine::RecordedFrame busy{1.0 / 144.0, static_cast<std::uint32_t>(r.ops.size()), 100};
  for (int i = 0; i < 100; ++i) r.ops.push_back(InputOp::OfMove({static_cast<float>(i) * 7.25f, 540}));
  r.frames.push_back(busy);
  // The last checkpoint lies before the others in both second and frame, so the format may not
  // rely on rising values.
  r.checkpoints = {{1, 60, 0xdeadbeefcafef00dull}, {2, 121, 42}, {0, 4, 7}};
  return r;
}

// Compares without tolerance, floating point included. The size checks are ASSERTs because the
// loops index both sides; a mismatch leaves this function only, not the calling test.
void ExpectSame(const engine::Recording& a, const engine::Recording& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.run, b.run);
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.store, b.store);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.clocks.time, b.clocks.time);
  EXPECT_EQ(a.clocks.realtime, b.clocks.realtime);
  EXPECT_EQ(a.clocks.accumulator, b.clocks.accumulator);
  EXPECT_EQ(a.clocks.frameCount, b.clocks.frameCount);
  EXPECT_EQ(a.clocks.timeScale, b.clocks.timeScale);
  EXPECT_EQ(a.clocks.localTime, b.clocks.localTime);
  EXPECT_EQ(a.held, b.held);
  EXPECT_EQ(a.ops, b.ops);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].seconds, b.frames[i].seconds) << "frame " << i;  // to the last bit
    EXPECT_EQ(a.frames[i].opCount, b.frames[i].opCount) << "frame " << i;
    EXPECT_EQ(a.frames[i].firstOp, b.frames[i].firstOp) << "frame " << i;
  }
  ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
  for (size_t i = 0; i < a.checkpoints.size(); ++i) {
    EXPECT_EQ(a.checkpoints[i].second, b.checkpoints[i].second);
    EXPECT_EQ(a.checkpoints[i].frame, b.checkpoints[i].frame);
    EXPECT_EQ(a.checkpoints[i].hash, b.checkpoints[i].hash);
  }
}

TEST(RecordingFileTest, EverythingReadsBackExactly) {
  const engine::Recording written = Sample();
  const engine::DecodedRecording read = engine::DecodeRecording(engine::EncodeRecording(written));
  ASSERT_TRUE(read.recording) << read.error;
  ExpectSame(written, *read.recording);
}

TEST(RecordingFileTest, TwoMinutesOfWindowedPlayWithTheMouseMovingStayWellUnder100KB) {
  engine::Recording r;
  // 60 frames a second with a jittering frame time, the pointer moving every frame, a key now and then.
  for (int i = 0; i < 120 * 60; ++i) {
    // Frame times of 166, 167 and 168 steps of the grid in turn.
    const double seconds = (166 + (i % 3)) / engine::kFrameTimeGrid;
    r.frames.push_back({seconds, static_cast<std::uint32_t>(r.ops.size()), 0});
    r.ops.push_back(
        InputOp::OfMove({960 + static_cast<float>(i % 200) * 1.5f, 700 - static_cast<float>(i % 50)}));
    // The count starts at 0 and grows with each op pushed, so it stays in step with the list.
    ++r.frames.back().opCount;
    if (i % 20 == 0) {
      // Presses and releases alternate: down at frame 0, up at 20, down at 40.
      r.ops.push_back(InputOp::OfKey(engine::Key::Space, engine::input_detail::kKeyboard, (i / 20) % 2 == 0));
      ++r.frames.back().opCount;
    }
    if (i % 60 == 59)
      r.checkpoints.push_back({static_cast<std::uint32_t>(i / 60 + 1), static_cast<std::uint32_t>(i), 99});
  }
  const std::string bytes = engine::EncodeRecording(r);
  // 61440 bytes for 7200 frames is about 8.5 bytes a frame, hardly more than one raw double, and
  // it has to cover the time, the pointer move, the keys and 120 checkpoints.
  EXPECT_LT(bytes.size(), 60u * 1024) << bytes.size();
  EXPECT_TRUE(engine::DecodeRecording(bytes).recording);
}

TEST(RecordingFileTest, FilesThatCannotBePlayedSayWhy) {
  const std::string good = engine::EncodeRecording(Sample());
  std::string flipped = good;
  // Flips one bit and keeps the length, so the damage shows only in the content.
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
  std::string older = good, newer = good;
  older[8] = 0;  // the format version's low byte
  // The rest of the file stays as it was, and the error must still speak of the version rather
  // than of damage.
  newer[8] = static_cast<char>(engine::kReplayFormatVersion + 1);
  // Each row pairs a file with words its error must contain. The 11-byte piece ends just after the
  // start of the version, so reading must stop cleanly inside the header.
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"another file", "PNG\x0d\x0a this is a picture", "not a replay of this game"},
      {"empty", "", "not a replay of this game"},
      {"cut short", good.substr(0, good.size() - 9), "damaged"},
      {"only the start", good.substr(0, 11), "damaged"},
      {"a changed byte", flipped, "check sum"},
      {"an older format", older, "an older version of the game (replay format 0"},
      {"a newer format", newer, "a newer version of the game"},
  };
  for (const auto& c : cases) {
    const engine::DecodedRecording d = engine::DecodeRecording(c.bytes);
    EXPECT_FALSE(d.recording) << c.what;
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
  }
}

}  // namespace
