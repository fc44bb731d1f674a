#pragma once
// Starting a helper program (the browser opener) that outlives nothing of ours and is never
// waited for: no shell, no zombie, no inherited descriptors.
#include <string>
#include <vector>

namespace engine {

// Runs ARGV[0] (looked up in PATH) with ARGV as its arguments, each element passed as is.
// Returns once the program has started, or false with the reason in `error` (not found, ...).
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace engine
