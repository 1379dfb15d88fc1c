#pragma once
// Helpers for the animator's tests: a scene to put animated objects in, machines written inline as JSON, and
// a way to read what the animation subsystem logged.
#include "engine/anim/Animator.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

namespace AnimTest {

using namespace Engine;
using namespace Engine::Anim;

// Collects log lines while it lives.
class LogCapture {
public:
  LogCapture() : m_sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_out)) {
    m_sink->set_pattern("%v");
    Log::Logger().sinks().push_back(m_sink);
  }
  ~LogCapture() {
    auto& sinks = Log::Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
  }
  // How many lines contain `text`.
  int Count(const std::string& text) const {
    std::istringstream in(m_out.str());
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

private:
  std::ostringstream m_out;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_sink;
};

struct AnimFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  ResourceStore store{{"/nonexistent-test-assets"}}; // inline clips only
  void SetUp() override {
    driver.RegisterScene("Anim", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Anim"));
  }
  std::shared_ptr<const AnimatorController> Machine(const std::string& json, const std::string& name = "test") {
    return AnimatorController::FromJson(nlohmann::json::parse(json), name, store);
  }
  GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
    return driver.scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  Animator& Animated(const std::string& json, const std::string& name = "test") {
    return Object("Animated").AddComponent<Animator>(Machine(json, name));
  }
};

} // namespace AnimTest
