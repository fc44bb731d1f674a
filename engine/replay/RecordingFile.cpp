/*
 * Turns a Recording into one byte string and back, both ways walking the same layout in the same
 * order. Writer appends primitives to a string; Reader consumes them and keeps a failure flag that
 * stays set, so decoding can run on over zeros and be judged later. Positions, frame times and
 * checkpoints are stored relative to the one before, so any change to what is written must be
 * mirrored in reading. DecodeRecording tests version, checksum and lengths before it parses header
 * or body.
 */
#include "engine/replay/RecordingFile.h"

#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kMagic = "SSREPLAY";
constexpr std::uint32_t kOpCountInTag = 63;
// Far more than any run: a damaged count must not make us reserve gigabytes.
constexpr std::uint64_t kMaxItems = 50'000'000;

class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits per byte, lowest group first, with the top bit set on every byte but the last: 300
  // becomes 0xAC 0x02, and zero still takes one byte.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  // Zig-zag moves the sign into bit 0, so small steps either way stay short: 1 becomes 2, -1
  // becomes 1, -3 becomes 5.
  void Signed(std::int64_t v) {
    Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void Double(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    U64(bits);
  }
  void Bytes(std::string_view s) { out_.append(s); }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Reads from a view it does not own, so the bytes must outlive it and whatever Take returns. The
// position never passes the end, so size minus position cannot wrap.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == in_.size(); }
  std::uint8_t Byte() {
    // Past the end every read yields 0 and the position stays; ok_ is never set back to true, so
    // one check after a group of reads covers them all.
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return v;
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // Ten groups at most, at shifts 0 to 63; a tenth byte that still asks for more is a failure.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t Signed() {
    const std::uint64_t v = Varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  float Float() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double Double() {
    const std::uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::string_view Take(std::size_t n) {
    // Compared with what is left instead of adding n to the position, a sum that a huge length
    // could overflow.
    if (n > in_.size() - pos_) {
      ok_ = false;
      return {};
    }
    const std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::uint64_t Count() {
    const std::uint64_t n = Varint();
    // Each counted item takes at least one byte, so a count well beyond the bytes left cannot be
    // true. Refused counts come back as 0, so callers may size a vector at once.
    if (n > kMaxItems || n > in_.size() - pos_ + 1) ok_ = false;
    return ok_ ? n : 0;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Rounds to the nearest grid step: with 16 steps to a pixel, 100.03 gives 1600.48 and so 1600,
// which reads back as 100.0.
std::int64_t GridOf(float v) {
  return static_cast<std::int64_t>(
      std::llround(static_cast<double>(v) * static_cast<double>(InputOp::kCanvasGrid)));
}
float FromGrid(std::int64_t g) {
  return static_cast<float>(static_cast<double>(g) / static_cast<double>(InputOp::kCanvasGrid));
}

// Holds the last position in grid steps. Differences are between rounded whole numbers, so
// rounding errors do not build up along a path. After 100.5 (1608), a move to 101 (1616) writes 8.
// Writer and reader both start at 0,0 and must meet the same ops in the same order.
struct PositionCodec {
  std::int64_t x = 0, y = 0;
  void Write(Writer& w, Vec2 p) {
    const std::int64_t gx = GridOf(p.x), gy = GridOf(p.y);
    w.Signed(gx - x);
    w.Signed(gy - y);
    x = gx;
    y = gy;
  }
  Vec2 Read(Reader& r) {
    x += r.Signed();
    y += r.Signed();
    return {FromGrid(x), FromGrid(y)};
  }
};

// Fields that the kind does not use are dropped. A new kind must fit in the three low bits and
// needs a matching case in ReadOp.
void WriteOp(Writer& w, PositionCodec& pos, const InputOp& op) {
  auto kindByte =
      static_cast<std::uint8_t>(static_cast<std::uint8_t>(op.kind) | (op.down ? 8 : 0) | (op.flag ? 16 : 0));
  w.Byte(kindByte);
  switch (op.kind) {
    case InputOp::Kind::Key:
      w.Byte(op.index);
      w.Byte(op.source);
      return;
    case InputOp::Kind::Pointer:
      w.Byte(op.index);
      w.Byte(op.source);
      pos.Write(w, op.canvas);
      return;
    case InputOp::Kind::Move:
      pos.Write(w, op.canvas);
      return;
    case InputOp::Kind::Stick:
    case InputOp::Kind::Axis:
      w.Float(op.value);
      return;
    case InputOp::Kind::Focus:
      return;
    case InputOp::Kind::Release:
      w.Byte(op.source);
      return;
  }
}

bool ReadOp(Reader& r, PositionCodec& pos, InputOp& op) {
  const std::uint8_t b = r.Byte();
  if ((b & 7) >= InputOp::kKinds || (b & 0xe0)) return false;
  op = InputOp{};
  op.kind = static_cast<InputOp::Kind>(b & 7);
  op.down = (b & 8) != 0;
  op.flag = (b & 16) != 0;
  switch (op.kind) {
    case InputOp::Kind::Key:
      op.index = r.Byte();
      op.source = r.Byte();
      // Running out of bytes is not noticed here, since missing ones read as 0; DecodeBody catches
      // that through ok().
      return op.index < kKeyCount;
    case InputOp::Kind::Pointer:
      op.index = r.Byte();
      op.source = r.Byte();
      op.canvas = pos.Read(r);
      return op.index < 3;
    case InputOp::Kind::Move:
      op.canvas = pos.Read(r);
      return true;
    case InputOp::Kind::Stick:
    case InputOp::Kind::Axis:
      op.value = r.Float();
      return std::isfinite(op.value) && op.value >= -1 && op.value <= 1;
    case InputOp::Kind::Focus:
      return true;
    case InputOp::Kind::Release:
      op.source = r.Byte();
      return true;
  }
  return false;
}

std::string EncodeBody(const Recording& rec) {
  Writer w;
  // One codec runs through the held ops and then all frames, so a frame's first position is
  // relative to the last one before it, wherever that was.
  PositionCodec pos;
  w.Varint(rec.held.size());
  for (const InputOp& op : rec.held) WriteOp(w, pos, op);
  w.Varint(rec.frames.size());
  // No time from 0 up equals -1, so the first frame spells its time out; DecodeBody refuses kind 0
  // on frame 0.
  double previous = -1;
  for (const RecordedFrame& f : rec.frames) {
    std::uint8_t timeKind = 2;
    // The short form is used only if the rounded units divide back to the very same double. 0.0167
    // s is 167 units and passes; a time off the grid goes out raw, so none is altered.
    const double units = f.seconds * kFrameTimeGrid;
    if (f.seconds == previous) {
      timeKind = 0;
    } else if (units >= 0 && units < 1e9 && std::round(units) / kFrameTimeGrid == f.seconds) {
      timeKind = 1;
    }
    const std::uint32_t inTag = f.opCount < kOpCountInTag ? f.opCount : kOpCountInTag;
    // An unchanged time and no ops give tag 0, which is then the whole frame; a grid time with two
    // ops gives 1 | (2 << 2) = 9.
    w.Byte(static_cast<std::uint8_t>(timeKind | (inTag << 2)));
    if (timeKind == 1) w.Varint(static_cast<std::uint64_t>(std::llround(units)));
    if (timeKind == 2) w.Double(f.seconds);
    // Exactly 63 ops also take this path, as 63 in the tag means that a count follows.
    if (inTag == kOpCountInTag) w.Varint(f.opCount);
    for (std::uint32_t i = 0; i < f.opCount; ++i) WriteOp(w, pos, rec.ops[f.firstOp + i]);
    previous = f.seconds;
  }
  w.Varint(rec.checkpoints.size());
  std::uint32_t second = 0, frame = 0;
  for (const Checkpoint& c : rec.checkpoints) {
    w.Signed(static_cast<std::int64_t>(c.second) - second);
    w.Signed(static_cast<std::int64_t>(c.frame) - frame);
    w.U64(c.hash);
    second = c.second;
    frame = c.frame;
  }
  return std::move(w.out());
}

// Mirrors EncodeBody step by step. On false, rec may be partly filled and is to be thrown away, as
// DecodeRecording does.
bool DecodeBody(std::string_view body, Recording& rec) {
  Reader r(body);
  PositionCodec pos;
  const std::uint64_t held = r.Count();
  rec.held.resize(held);
  for (InputOp& op : rec.held) {
    if (!ReadOp(r, pos, op)) return false;
  }
  const std::uint64_t frames = r.Count();
  rec.frames.reserve(frames);
  double previous = 0;
  for (std::uint64_t i = 0; i < frames && r.ok(); ++i) {
    const std::uint8_t tag = r.Byte();
    RecordedFrame f;
    switch (tag & 3) {
      case 0:
        if (i == 0) return false;
        f.seconds = previous;
        break;
      case 1:
        f.seconds = static_cast<double>(r.Varint()) / kFrameTimeGrid;
        break;
      case 2:
        f.seconds = r.Double();
        break;
      default:
        return false;
    }
    if (!std::isfinite(f.seconds) || f.seconds < 0) return false;
    std::uint64_t count = tag >> 2;
    if (count == kOpCountInTag) count = r.Count();
    f.firstOp = static_cast<std::uint32_t>(rec.ops.size());
    f.opCount = static_cast<std::uint32_t>(count);
    for (std::uint64_t k = 0; k < count && r.ok(); ++k) {
      InputOp op;
      if (!ReadOp(r, pos, op)) return false;
      rec.ops.push_back(op);
    }
    rec.frames.push_back(f);
    previous = f.seconds;
  }
  const std::uint64_t checks = r.Count();
  std::int64_t second = 0, frame = 0;
  for (std::uint64_t i = 0; i < checks && r.ok(); ++i) {
    second += r.Signed();
    frame += r.Signed();
    if (second < 0 || frame < 0 || second > UINT32_MAX || frame > UINT32_MAX) return false;
    rec.checkpoints.push_back(
        {static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(frame), r.U64()});
  }
  // The loops also stop on a failed read, so success needs ok(); leftover bytes mean the counts
  // did not match the body.
  return r.ok() && r.atEnd();
}

nlohmann::ordered_json HeaderOf(const Recording& rec) {
  const StartClocks& c = rec.clocks;
  return {{"game", rec.gameVersion},
          {"run", rec.run},
          {"result", rec.result},
          {"seed", rec.seed},
          {"clocks",
           {{"time", c.time},
            {"realtime", c.realtime},
            {"accumulator", c.accumulator},
            {"frameCount", c.frameCount},
            {"timeScale", c.timeScale},
            {"localTime", c.localTime}}},
          {"store", rec.store}};
}

// Checks presence and type before each get, as a mismatch would throw. Clock numbers may be any
// JSON number, but the seed must be a non-negative integer.
bool ReadHeader(const nlohmann::ordered_json& h, Recording& rec) {
  if (!h.is_object()) return false;
  const auto& clocks = h.value("clocks", nlohmann::ordered_json::object());
  auto number = [](const nlohmann::ordered_json& o, const char* key, auto& out) {
    if (!o.contains(key) || !o[key].is_number()) return false;
    out = o[key].get<std::remove_reference_t<decltype(out)>>();
    return true;
  };
  if (!h.contains("game") || !h["game"].is_string() || !h.contains("seed") || !h["seed"].is_number_unsigned())
    return false;
  if (!clocks.is_object() || !clocks.contains("localTime") || !clocks["localTime"].is_string()) return false;
  rec.gameVersion = h["game"].get<std::string>();
  rec.seed = h["seed"].get<std::uint64_t>();
  StartClocks& c = rec.clocks;
  if (!number(clocks, "time", c.time) || !number(clocks, "realtime", c.realtime) ||
      !number(clocks, "accumulator", c.accumulator) || !number(clocks, "frameCount", c.frameCount) ||
      !number(clocks, "timeScale", c.timeScale))
    return false;
  c.localTime = clocks["localTime"].get<std::string>();
  for (const char* key : {"run", "result", "store"}) {
    if (!h.contains(key) || !h[key].is_object()) return false;
  }
  rec.run = h["run"];
  rec.result = h["result"];
  rec.store = h["store"];
  return true;
}

}  // namespace

// Works a byte at a time through a table built once, on first use. Empty input gives 0, as the
// start value and the final XOR cancel out.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string EncodeRecording(const Recording& rec) {
  Writer w;
  w.Bytes(kMagic);
  w.U32(rec.formatVersion);
  // Invalid UTF-8 in a text is replaced; the default handler would throw here.
  const std::string header = HeaderOf(rec).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  w.U32(static_cast<std::uint32_t>(header.size()));
  w.Bytes(header);
  const std::string body = EncodeBody(rec);
  w.U32(static_cast<std::uint32_t>(body.size()));
  w.Bytes(body);
  w.U32(Crc32(w.out()));
  return std::move(w.out());
}

// Each test rests on those before it, and the recording is set only at the end, so a failure
// leaves it empty with error filled in.
DecodedRecording DecodeRecording(std::string_view bytes) {
  DecodedRecording d;
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    d.error = "it is not a replay of this game";
    return d;
  }
  Reader r(bytes.substr(kMagic.size()));
  const std::uint32_t version = r.U32();
  if (!r.ok()) {
    d.error = "it is damaged (it ends too soon)";
    return d;
  }
  // The version first: an old file may well differ in everything after it.
  if (version != kReplayFormatVersion) {
    d.error = "it was recorded by " + std::string(version < kReplayFormatVersion ? "an older" : "a newer") +
              " version of the game (replay format " + std::to_string(version) +
              "; this version plays format " + std::to_string(kReplayFormatVersion) + ")";
    return d;
  }
  // Sixteen bytes are four u32 fields: version, two lengths and checksum. Past this test, size - 4
  // cannot wrap.
  if (bytes.size() < kMagic.size() + 16) {
    d.error = "it is damaged (it ends too soon)";
    return d;
  }
  const std::string_view checked = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (Crc32(checked) != tail.U32()) {
    d.error = "it is damaged (its check sum does not match: changed or cut short)";
    return d;
  }
  const std::string_view header = r.Take(r.U32());
  const std::string_view body = r.Take(r.U32());
  // The checksum is still ahead of r, so after both parts exactly four bytes must be left.
  if (!r.ok() || r.Take(4).size() != 4 || !r.atEnd()) {
    d.error = "it is damaged (its parts do not add up)";
    return d;
  }
  Recording rec;
  rec.formatVersion = version;
  const auto json = nlohmann::ordered_json::parse(header, nullptr, false);
  if (json.is_discarded() || !ReadHeader(json, rec)) {
    d.error = "it is damaged (its header cannot be read)";
    return d;
  }
  if (!DecodeBody(body, rec)) {
    d.error = "it is damaged (its frames cannot be read)";
    return d;
  }
  d.recording = std::move(rec);
  return d;
}

}  // namespace engine
