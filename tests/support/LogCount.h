#pragma once
// How many error lines a capture holds: a test checks that a refusal was reported, and checks what
// was refused through the state it left, not through the wording of the line.
#include <cstddef>

#include "engine/core/Log.h"

namespace engine::testing {

inline std::size_t ErrorLines(const Log::Capture& log) {
  std::size_t n = 0;
  for (const LogLine& line : log.Lines()) n += line.level == LogLevel::Error ? 1u : 0u;
  return n;
}

}  // namespace engine::testing
