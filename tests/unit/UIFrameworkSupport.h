#pragma once
// A small interface for the framework's tests: a manager with a root panel R, panels A and B, a plain
// (non-closable) popup, a closable popup and a confirmation popup, each built under the test canvas.
#include "UITestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PushButton.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace UIFrameworkTest {

using namespace Quillo::UI;
using Engine::GameObject;

class TestUIManager : public AUIManager {
public:
  int leftRoot = 0;

protected:
  void OnLeaveRootPanel() override { ++leftRoot; }
};

class RootPanel : public AUIPanel {};
class BPanel : public AUIPanel {};
class UnregisteredPanel : public AUIPanel {};
class UnregisteredPopup : public AUIPopup {};

// Counts how often it is asked to go back, and answers `allowBack`.
class APanel : public AUIPanel {
public:
  bool allowBack = true;
  int backAsked = 0;
  bool OnBackAction() override {
    ++backAsked;
    return allowBack;
  }
};

class PlainPopup : public AUIPopup {};
class ClosablePopup : public AClosablePopup {};
class ConfirmPopup : public AConfirmPopup {};

struct FrameworkFixture : UITest::UIFixture {
  TestUIManager* ui = nullptr;
  RootPanel* root = nullptr;
  APanel* a = nullptr;
  BPanel* b = nullptr;
  PlainPopup* plain = nullptr;
  ClosablePopup* closable = nullptr;
  ConfirmPopup* confirm = nullptr;
  ProcessingPopup* processing = nullptr;

  void SetUp() override {
    UIFixture::SetUp();
    SetUIErrorPolicy(UIErrorPolicy::Throw);
    ui = &canvas->gameObject().AddComponent<TestUIManager>();
    root = &Box("RootPanel", 0, 0, 1080, 1920).AddComponent<RootPanel>();
    a = &Box("APanel", 0, 0, 1080, 1920).AddComponent<APanel>();
    b = &Box("BPanel", 0, 0, 1080, 1920).AddComponent<BPanel>();
    plain = &Box("PlainPopup", 140, 560, 800, 800).AddComponent<PlainPopup>();
    closable = &Box("ClosablePopup", 140, 560, 800, 800).AddComponent<ClosablePopup>();
    confirm = &Box("ConfirmPopup", 140, 560, 800, 800).AddComponent<ConfirmPopup>();
    processing = &Box("ProcessingPopup", 0, 0, 1080, 1920).AddComponent<ProcessingPopup>();
    ui->Setup({root, a, b}, {plain, closable, confirm}, processing);
    ui->OpenPanel<RootPanel>(true, false);
    ui->SetCurrentPanelAsRoot();
  }
  void TearDown() override { SetUIErrorPolicy(UIErrorPolicy::Log); }

  // A push button with an image and a label, lower-left corner at (x, y) of `parent`, canvas units.
  PushButton& Button(const std::string& name, float x, float y, GameObject& parent, const std::string& label = "OK",
                     float w = 300, float h = 120) {
    GameObject& go = Box(name, x, y, w, h, &parent);
    auto& image = go.AddComponent<Engine::UI::Image>();
    GameObject& textObject = Box(name + "Label", 0, 0, w, h, &go);
    auto& text = textObject.AddComponent<Engine::UI::Text>(label);
    text.raycastTarget = false;
    auto& button = go.AddComponent<PushButton>();
    button.SetParts(&image, &text);
    return button;
  }
};

} // namespace UIFrameworkTest
