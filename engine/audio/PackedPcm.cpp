/*
 * Packs 16-bit PCM into independent blocks of up to 4096 frames and restores it bit for bit. The
 * constructor pulls frames from a source in order, tries each predictor and Rice parameter on a
 * channel, and appends the cheapest form to a bit stream. Decode reverses a single block without
 * touching its neighbours, because prediction starts afresh in each, and this lets Reader keep one
 * decoded block and wrap round at the end. Write and Read must agree field by field, and no length
 * is stored in the bits: the frame count comes from frames_.
 */
#include "engine/audio/PackedPcm.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Quotients from here on are written as an escape and the residual in full.
constexpr std::uint32_t kEscape = 32;
constexpr int kRawBits = 24;  // a third-order residual of a 17-bit difference channel needs 21

// Fixed polynomial predictors of order 0 to 3; a block's first samples use what they have.
std::int32_t Predict(const std::int32_t* x, std::size_t i, int order) {
  // Taking the smaller of the index and the order keeps the start of a block from reading before
  // x[0]. With order 3, sample 0 is predicted as 0, sample 1 as x[0] and sample 2 by the
  // second-order line. After 10, 20, order 2 predicts 30.
  switch (std::min(i, static_cast<std::size_t>(order))) {
    case 0:
      return 0;
    case 1:
      return x[i - 1];
    case 2:
      return 2 * x[i - 1] - x[i - 2];
    default:
      return 3 * x[i - 1] - 3 * x[i - 2] + x[i - 3];
  }
}

// Moves the sign into the lowest bit, so small residuals of either sign become small numbers: 0,
// -1, 1, -2 give 0, 1, 2, 3. Adding one before negating keeps the lowest int32 from overflowing.
std::uint32_t ZigZag(std::int32_t r) {
  return r < 0 ? (static_cast<std::uint32_t>(-(r + 1)) << 1) | 1u : static_cast<std::uint32_t>(r) << 1;
}

// Inverse of ZigZag: 3 is odd, so it becomes -1 - 1 = -2.
std::int32_t UnZigZag(std::uint32_t u) {
  return (u & 1u) ? -static_cast<std::int32_t>(u >> 1) - 1 : static_cast<std::int32_t>(u >> 1);
}

// Bits Write spends on these residuals at parameter k, so the two must change together. With k =
// 2, the value 9 has quotient 2 and costs 2 + 1 + 2 = 5 bits; an escaped value costs 32 + 24. The
// 7-bit header is left out, being the same for every choice.
std::size_t Cost(const std::vector<std::uint32_t>& u, int k) {
  std::size_t bits = 0;
  for (std::uint32_t v : u) {
    const std::uint32_t q = v >> k;
    bits += q < kEscape ? q + 1 + static_cast<std::size_t>(k) : kEscape + kRawBits;
  }
  return bits;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Fills each byte from its top bit and opens a new zero byte when the last is full, so unused
  // bits at the end of a block stay zero.
  void Bit(std::uint32_t b) {
    if (used_ == 0) out_.push_back(0);
    if (b) out_.back() = static_cast<std::uint8_t>(out_.back() | (0x80u >> used_));
    used_ = (used_ + 1) & 7;
  }
  void Bits(std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) Bit((v >> i) & 1u);
  }

 private:
  std::vector<std::uint8_t>& out_;
  unsigned used_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const std::uint8_t* data) : data_(data) {}
  // Follows BitWriter's order: bit position 10 is in byte 1, shifted down by 5.
  std::uint32_t Bit() {
    const std::uint32_t b = (std::uint32_t{data_[bit_ >> 3]} >> (7 - (bit_ & 7))) & 1u;
    ++bit_;
    return b;
  }
  std::uint32_t Bits(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bit();
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t bit_ = 0;
};

struct Choice {
  int order = 0, rice = 0;
  std::size_t bits = std::numeric_limits<std::size_t>::max();
};

// Tries every order with every parameter from 0 to 20. The strict comparison settles ties on the
// lowest order, then the lowest parameter. The scratch vector `u` must already be as long as `x`;
// it ends up holding order 3's residuals, so Write works out its own.
Choice Choose(const std::vector<std::int32_t>& x, std::vector<std::uint32_t>& u) {
  Choice best;
  for (int order = 0; order <= 3; ++order) {
    for (std::size_t i = 0; i < x.size(); ++i) u[i] = ZigZag(x[i] - Predict(x.data(), i, order));
    for (int k = 0; k <= 20; ++k) {
      const std::size_t bits = Cost(u, k);
      if (bits < best.bits) best = {order, k, bits};
    }
  }
  return best;
}

void Write(BitWriter& writer, const std::vector<std::int32_t>& x, const Choice& c) {
  writer.Bits(static_cast<std::uint32_t>(c.order), 2);
  writer.Bits(static_cast<std::uint32_t>(c.rice), 5);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::uint32_t u = ZigZag(x[i] - Predict(x.data(), i, c.order));
    const std::uint32_t q = u >> c.rice;
    if (q < kEscape) {
      for (std::uint32_t b = 0; b < q; ++b) writer.Bit(1);
      writer.Bit(0);
      // Only the low bits go here, as the unary part has already carried the quotient: 9 with
      // parameter 2 is written as 110, then 01.
      writer.Bits(u, c.rice);
    } else {
      // No zero closes the escape. Read stops counting at 32 ones, so a closing zero would be
      // taken for the first bit of the residual.
      for (std::uint32_t b = 0; b < kEscape; ++b) writer.Bit(1);
      writer.Bits(u, kRawBits);
    }
  }
}

void Read(BitReader& reader, std::int32_t* x, std::size_t count) {
  const int order = static_cast<int>(reader.Bits(2));
  const int k = static_cast<int>(reader.Bits(5));
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t q = 0;
    while (q < kEscape && reader.Bit()) ++q;
    const std::uint32_t u = q < kEscape ? (q << k) | reader.Bits(k) : reader.Bits(kRawBits);
    // Each sample has to be restored before the next, since Predict works from the values already
    // in `x`.
    x[i] = Predict(x, i, order) + UnZigZag(u);
  }
}

}  // namespace

// Hands the samples to the streaming constructor through a source that remembers its position. The
// reference to `samples` is used only while the constructor runs.
PackedPcm::PackedPcm(const Samples& samples, int channels)
    : PackedPcm(channels, samples.size() / static_cast<std::size_t>(channels == 2 ? 2 : 1),
                [&samples, stride = std::size_t{channels == 2 ? 2u : 1u}, at = std::size_t{0}](
                    std::int16_t* out, std::size_t frames) mutable {
                  const std::size_t count = frames * stride;
                  std::copy_n(samples.data() + at, count, out);
                  at += count;
                }) {}

PackedPcm::PackedPcm(int channels, std::size_t frames, const Source& next)
    : channels_(channels == 2 ? 2 : 1), frames_(frames) {
  const auto stride = static_cast<std::size_t>(channels_);
  std::vector<std::int16_t> x(kBlockFrames * stride);
  std::vector<std::int32_t> a, b, mid, side;
  std::vector<std::uint32_t> u;
  std::vector<std::uint8_t> bits;
  // Rounded up to whole blocks: 5000 frames need two, of 4096 and 904.
  blocks_.reserve((frames_ + kBlockFrames - 1) / kBlockFrames);
  for (std::size_t first = 0; first < frames_; first += kBlockFrames) {
    const std::size_t count = std::min(kBlockFrames, frames_ - first);
    next(x.data(), count);
    bits.clear();
    BitWriter writer(bits);
    a.resize(count);
    u.resize(count);
    for (std::size_t i = 0; i < count; ++i) a[i] = x[i * stride];
    if (stride == 1) {
      Write(writer, a, Choose(a, u));
    } else {
      b.resize(count);
      mid.resize(count);
      side.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        b[i] = x[i * stride + 1];
        // The shift drops the lowest bit of the sum, but sum and difference have the same parity,
        // so Decode can put it back. Left 5 and right 2 give mean 3 and difference 3; Decode
        // rebuilds the sum as 2 * 3 + 1 = 7, then (7 + 3) / 2 = 5 and (7 - 3) / 2 = 2.
        mid[i] = (a[i] + b[i]) >> 1;
        side[i] = a[i] - b[i];
      }
      // Left and right, or their mean and difference, whichever packs smaller.
      const Choice ca = Choose(a, u), cb = Choose(b, u), cm = Choose(mid, u), cs = Choose(side, u);
      const bool midSide = cm.bits + cs.bits < ca.bits + cb.bits;
      writer.Bit(midSide ? 1 : 0);
      Write(writer, midSide ? mid : a, midSide ? cm : ca);
      Write(writer, midSide ? side : b, midSide ? cs : cb);
    }
    blocks_.emplace_back(bits.begin(), bits.end());
    bytes_ += bits.size();
  }
}

std::size_t PackedPcm::BlockFrames(std::size_t block) const {
  return std::min(kBlockFrames, frames_ - block * kBlockFrames);
}

// `out` needs room for BlockFrames(block) frames in every channel.
void PackedPcm::Decode(std::size_t block, std::int16_t* out) const {
  const std::size_t count = BlockFrames(block);
  BitReader reader(blocks_[block].data());
  std::array<std::int32_t, kBlockFrames> a, b;
  if (channels_ == 1) {
    Read(reader, a.data(), count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(a[i]);
    return;
  }
  const bool midSide = reader.Bit() != 0;
  Read(reader, a.data(), count);
  Read(reader, b.data(), count);
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t left = a[i], right = b[i];
    if (midSide) {
      const std::int32_t sum = 2 * a[i] + (b[i] & 1);  // the bit the mean dropped is the difference's
      left = (sum + b[i]) >> 1;
      right = (sum - b[i]) >> 1;
    }
    out[2 * i] = static_cast<std::int16_t>(left);
    out[2 * i + 1] = static_cast<std::int16_t>(right);
  }
}

PackedPcm::Samples PackedPcm::Unpack() const {
  Samples out(frames_ * static_cast<std::size_t>(channels_));
  for (std::size_t b = 0; b < blocks_.size(); ++b)
    Decode(b, out.data() + b * kBlockFrames * static_cast<std::size_t>(channels_));
  return out;
}

void PackedPcm::Reader::Read(std::int16_t* out, std::size_t frames) {
  const auto stride = static_cast<std::size_t>(pcm_->channels_);
  // Without blocks there is nothing to decode, so the caller gets silence.
  if (pcm_->blocks_.empty()) {
    std::fill(out, out + frames * stride, std::int16_t{0});
    return;
  }
  while (frames > 0) {
    if (at_ == decodedFrames_) {
      // Both counters start at 0, so the first pass decodes block 0 without moving on. Later,
      // equal counters mean the block is used up, and after the last one comes block 0 again.
      if (decodedFrames_ != 0 && ++block_ == pcm_->blocks_.size()) block_ = 0;
      pcm_->Decode(block_, decoded_.data());
      decodedFrames_ = pcm_->BlockFrames(block_);
      at_ = 0;
    }
    // A request may span blocks, so each pass copies only what the decoded block still holds.
    const std::size_t n = std::min(frames, decodedFrames_ - at_);
    std::copy_n(decoded_.data() + at_ * stride, n * stride, out);
    out += n * stride;
    at_ += n;
    frames -= n;
  }
}

}  // namespace engine
