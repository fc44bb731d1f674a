#pragma once
// The synthesiser's per-sample maths: its sample rate, and floor, exp and sine without libm calls.
// Everything here is deterministic: no clock, no global state.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace engine::synth {

inline constexpr float kRate = 44100.0f;
inline constexpr float kInvRate = 1.0f / kRate;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Per-sample maths without libm calls (x86-64 has no inline floor, and exp is slow): a whole
// music loop is tens of millions of these.
inline float Floor(float x) {
  const float t = static_cast<float>(static_cast<int>(x));
  return t > x ? t - 1.0f : t;
}
// 2^x for x in about [-126, 126], relative error below 2e-5.
inline float FastExp2(float x) {
  x = std::max(x, -126.0f);
  const float whole = Floor(x);
  const float f = x - whole;
  // Taylor polynomial for 2^f on [0, 1).
  const float p =
      1.0f + f * (0.6931472f + f * (0.2402265f + f * (0.05550411f + f * (0.009618129f + f * 0.001333355f))));
  const int exponent = static_cast<int>(whole) + 127;
  return p * std::bit_cast<float>(exponent << 23);
}
inline float FastExp(float x) {
  return FastExp2(x * 1.442695041f);
}

// A table sine with linear interpolation: std::sin per sample would eat most of the start-up budget.
// The table is built at compile time, so it is ready before any static initialiser runs.
inline constexpr int kSineTableSize = 4096;
struct SineTable {
  float value[kSineTableSize + 1];
};
constexpr SineTable MakeSineTable() {
  SineTable t{};
  for (int i = 0; i <= kSineTableSize; ++i) {
    // Taylor series around the nearest of 0 and pi, |x| <= pi/2: error far below 16-bit resolution.
    double x = 2.0 * std::numbers::pi * i / kSineTableSize;
    if (x > 1.5 * std::numbers::pi) {
      x -= 2.0 * std::numbers::pi;
    } else if (x > 0.5 * std::numbers::pi) {
      x = std::numbers::pi - x;
    }
    double term = x, sum = x;
    for (int k = 1; k < 12; ++k) {
      term *= -x * x / ((2 * k) * (2 * k + 1));
      sum += term;
    }
    t.value[i] = static_cast<float>(sum);
  }
  return t;
}
inline constexpr SineTable kSineTable = MakeSineTable();

inline float Sine(float phase) {
  phase -= Floor(phase);
  const float at = phase * kSineTableSize;
  int i = static_cast<int>(at);
  const float frac = at - static_cast<float>(i);
  i &= kSineTableSize - 1;  // a phase that rounded up to 1 reads the start again
  const float a = kSineTable.value[i];
  return a + frac * (kSineTable.value[i + 1] - a);
}

}  // namespace engine::synth
