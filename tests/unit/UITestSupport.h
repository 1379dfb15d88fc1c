#pragma once
// Shared set-up for the UI toolkit's tests: a headless application with a 1080 x 1920 screen (canvas scale 1,
// so canvas units are screen pixels), a canvas, and helpers to place rectangles and read what they received.
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UITest {

using namespace Engine;
using namespace Engine::UI;

// Records every pointer event it receives as "<name>.<event>".
class Recorder : public HitArea,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
  Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { m_log.push_back(m_name + ".down"); }
  void OnPointerUp(PointerEventData&) override { m_log.push_back(m_name + ".up"); }
  void OnPointerClick(PointerEventData&) override { m_log.push_back(m_name + ".click"); }
  void OnBeginDrag(PointerEventData&) override { m_log.push_back(m_name + ".begin"); }
  void OnDrag(PointerEventData& e) override {
    m_log.push_back(m_name + ".drag");
    lastDrag = e.position;
  }
  void OnEndDrag(PointerEventData&) override { m_log.push_back(m_name + ".end"); }
  Vec2 lastDrag{0, 0};

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

struct UIFixture : ::testing::Test {
  std::vector<std::string> log; // outlives the driver
  Testing::HeadlessDriver driver{Options()};
  Canvas* canvas = nullptr;

  static ApplicationOptions Options() {
    ApplicationOptions o = Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    return o;
  }
  void SetUp() override {
    driver.RegisterScene("UI", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("UI"));
    canvas = &driver.scene().CreateObject("Canvas").AddComponent<Canvas>();
  }
  Scene& scene() { return driver.scene(); }

  // A rectangle at a point anchor with its lower-left corner at (x, y) of its parent, canvas units, y up.
  GameObject& Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& go = scene().CreateObject(name, parent ? &parent->transform() : &canvas->transform());
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return go;
  }
  Recorder& RecorderBox(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    return Box(name, x, y, w, h, parent).AddComponent<Recorder>(log, name);
  }
  // Screen input takes top-left, y-down pixels; the tests think in canvas space (y up).
  Vec2 Screen(float x, float y) const { return {x, 1920.0f - y}; }
  void Down(float x, float y, int finger = 0) { driver.PointerDown(Screen(x, y), finger); }
  void MoveTo(float x, float y, int finger = 0) { driver.PointerMove(Screen(x, y), finger); }
  void Up(float x, float y, int finger = 0) { driver.PointerUp(Screen(x, y), finger); }
  void Frame() { driver.Frames(1); }
};

} // namespace UITest
