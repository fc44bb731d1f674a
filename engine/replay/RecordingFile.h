#pragma once
// The bytes of a recording. Little-endian throughout:
//
//   "SSREPLAY"          8 bytes
//   format version      u32 (kReplayFormatVersion)
//   header length       u32, then the header: one JSON object in UTF-8 with
//                         "game" (version text), "run", "result" (the game's), "seed",
//                         "clocks" {"time","realtime","accumulator","frameCount","timeScale","localTime"},
//                         "store" (every preference at the start: numbers and texts)
//   body length         u32, then the body:
//     held ops          varint count, ops
//     frames            varint count, then per frame one tag byte:
//                         bits 0-1  frame time: 0 as the frame before, 1 varint of 1/10000 s,
//                                   2 a raw 8-byte double
//                         bits 2-7  number of ops (63: a varint count follows)
//                       then the frame time, then the ops
//     checkpoints       varint count, then per checkpoint varint second, varint frame (both as the
//                       difference from the one before), u64 hash
//   CRC-32              u32 over every byte before it
//
// An op is a byte whose low 3 bits are its kind (InputOp::Kind) and whose bit 3 is its down flag
// (Focus: focused; bit 4 minimised), then: Key a key byte and a source byte; Pointer a button byte,
// a source byte and the position; Move the position; Stick and Axis a 4-byte float; Release a
// source byte. Positions are on the 1/16 canvas-pixel grid, as zig-zag varints of the difference
// from the previous position in the body.
//
// A two-minute level is a few kilobytes: most frames are one byte.
#include <optional>
#include <string>
#include <string_view>

#include "engine/replay/Recording.h"

namespace engine {

// Windowed frame times are kept on this grid (the frame loop rounds them, carrying the remainder).
inline constexpr double kFrameTimeGrid = 10000;

std::string EncodeRecording(const Recording& recording);

struct DecodedRecording {
  std::optional<Recording> recording;
  std::string error;  // why not, in words for the player
};
DecodedRecording DecodeRecording(std::string_view bytes);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
