#pragma once
// Misuse caught by ENGINE_ASSERT fails the running test, with the words, unless the test means it:
// while an ExpectMisuse lives, reports are counted instead, and the code goes on to its recovery
// as a release build would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Assert.h"

namespace engine::testing {

class ExpectMisuse {
 public:
  ExpectMisuse() : previous_(active_) { active_ = this; }
  ~ExpectMisuse() { active_ = previous_; }
  ExpectMisuse(const ExpectMisuse&) = delete;
  ExpectMisuse& operator=(const ExpectMisuse&) = delete;

  int count() const { return count_; }
  const std::string& last() const { return last_; }

  static void Handle(std::string_view message, const char* condition, const char* file, int line) {
    if (active_ == nullptr) {
      ADD_FAILURE_AT(file, line) << "misuse: " << message << " (" << condition << ")";
      return;
    }
    ++active_->count_;
    active_->last_ = std::string(message);
  }

 private:
  static inline ExpectMisuse* active_ = nullptr;
  ExpectMisuse* previous_;
  int count_ = 0;
  std::string last_;
};

}  // namespace engine::testing
