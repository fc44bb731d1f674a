#pragma once
// The one failure the game reports: a manager reached before any object of its class registered.
#include <stdexcept>

class NullReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
