#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace coretest {

// Runs frames of a fixed real length; every test starts from an empty runtime.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  std::vector<std::string> j;  // journal of Recorder calls; outlives TearDown
  static void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::Runtime::Frame(dt);
  }
  // Runs frames until `seconds` of real time have passed.
  static void RunFor(double seconds, double dt = 1.0 / 60.0) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }
};

// Writes every lifecycle call to a shared journal as "name:Call".
class Recorder : public engine::BehaviourOf<Recorder> {
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int fixedUpdates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(label_ + ":" + what);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace coretest
