#pragma once
// Results of the game service reach the game as a real service's do: later, on the main thread.
// A posted callback runs at the start of the next frame (the queue is a Runtime subsystem and pumps
// in BeginFrame), never inside the call that posted it, whichever subsystem or behaviour posts it.
#include <cstddef>
#include <functional>

class ServiceCallbackQueue {
 public:
  // Registers the pump with the Runtime on first use.
  static void Post(std::function<void()> callback);
  // Drops what is waiting (a fresh start of the service).
  static void Clear();
  static std::size_t Pending();
};
