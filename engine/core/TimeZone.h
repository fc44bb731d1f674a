#pragma once
// Real instants (seconds since 1970-01-01 00:00:00 UTC) and the local calendar of the machine's time
// zone (TZ, else /etc/localtime). Spans between local times are taken between their instants, so a
// change of daylight-saving time makes no hour appear or vanish.
#include <cstdint>

#include "engine/core/LocalDateTime.h"

namespace engine {

LocalDateTime LocalTimeAt(std::int64_t instant);
// The instant a local time names. A time the change to winter time repeats is the earlier of its two
// instants; a time the change to summer time skips counts with the offset in force before it.
std::int64_t InstantOf(LocalDateTime local);

}  // namespace engine
