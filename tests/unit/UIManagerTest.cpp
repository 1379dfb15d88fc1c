// The interface manager: panel history and back, the one active popup, the confirmation popup's close
// order, the processing popup and the errors for classes a scene never registered.
#include "UIFrameworkSupport.h"

#include "support/LogCapture.h"

#include <functional>

namespace UIFrameworkTest {
namespace {

// Lists the panels that are switched on, by their dynamic class. A space follows every name, the
// last one too, so the expected strings end in a space: "RootPanel APanel ".
std::string Names(const FrameworkFixture& f) {
  std::string out;
  for (AUIPanel* p : f.ui->panels())
    if (p->gameObject().activeSelf()) out += ShortClassName(typeid(*p)) + " ";
  return out;
}

// Same format as Names, but for the remembered panels; the current panel is not among them.
std::string History(const FrameworkFixture& f) {
  std::string out;
  for (const auto& t : f.ui->previousPanels())
    out += ShortClassName(t) + " ";
  return out;
}

// One scenario of the table. run starts from the fixture's state: RootPanel is open, current and
// set as root, and the history is empty. The remaining fields are the state expected after it.
struct HistoryCase {
  const char* name;
  std::function<void(FrameworkFixture&)> run;
  const char* current;
  const char* shown;   // panels shown, in registration order
  const char* history; // oldest first
  int leftRoot;
  int backAsked; // how often APanel was asked
};

// Joins the fixture to the table, so every case gets a newly built manager and counters that start
// at zero.
struct HistoryTest : FrameworkFixture, ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryTest, EndsInTheExpectedPanels) {
  const HistoryCase& c = GetParam();
  c.run(*this);
  AUIPanel* current = ui->currentPanel();
  // Stops the test here on null, because typeid on a dereferenced null pointer would throw.
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(ShortClassName(typeid(*current)), c.current);
  EXPECT_EQ(Names(*this), c.shown);
  EXPECT_EQ(History(*this), c.history);
  EXPECT_EQ(ui->leftRoot, c.leftRoot);
  EXPECT_EQ(a->backAsked, c.backAsked);
  // The same for all cases: neither opening, closing nor going back may change which panel is the
  // root.
  EXPECT_EQ(ui->rootPanel(), root);
}

// The table covers the two flags of OpenPanel (remember the current panel, keep it visible),
// refusal, depth and closing by hand. The last argument turns a case's name into the test's name,
// so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    UIManager, HistoryTest,
    ::testing::Values(HistoryCase{"PushThenBackAsksTwiceAndReturns",
                                  [](FrameworkFixture& f) {
                                    // An allowed back with a history asks the panel twice, a
                                    // refused one once. An OnBackAction override therefore has to
                                    // give the same answer when repeated and should not do
                                    // one-time work.
                                    f.ui->OpenPanel<APanel>(true, false);
                                    f.ui->Back();
                                  },
                                  "RootPanel", "RootPanel ", "", 0, 2},
                      HistoryCase{"PushHidesTheCurrentPanel",
                                  [](FrameworkFixture& f) { f.ui->OpenPanel<APanel>(true, false); }, "APanel",
                                  "APanel ", "RootPanel ", 0, 0},
                      HistoryCase{"WithoutHistoryTheCurrentStaysVisibleAndIsForgotten",
                                  [](FrameworkFixture& f) { f.ui->OpenPanel<APanel>(false, false); }, "APanel",
                                  "RootPanel APanel ", "", 0, 0},
                      HistoryCase{"WithoutHistoryBackLeavesTheRoot",
                                  [](FrameworkFixture& f) {
                                    // The root was not remembered, so back finds no panel to
                                    // return to. It asks APanel once, runs the leave action and
                                    // keeps APanel current, with the root still visible behind it.
                                    f.ui->OpenPanel<APanel>(false, false);
                                    f.ui->Back();
                                  },
                                  "APanel", "RootPanel APanel ", "", 1, 1},
                      HistoryCase{"AdditiveKeepsTheCurrentVisibleButRemembersIt",
                                  [](FrameworkFixture& f) { f.ui->OpenPanel<APanel>(true, true); }, "APanel",
                                  "RootPanel APanel ", "RootPanel ", 0, 0},
                      HistoryCase{"AdditiveBackClosesOnlyTheOpenedPanel",
                                  [](FrameworkFixture& f) {
                                    // Both panels are visible and the root is in the history. Back
                                    // hides APanel and makes the root current again without having
                                    // to show it.
                                    f.ui->OpenPanel<APanel>(true, true);
                                    f.ui->Back();
                                  },
                                  "RootPanel", "RootPanel ", "", 0, 2},
                      HistoryCase{"RefusedBackStaysAfterOneQuestion",
                                  [](FrameworkFixture& f) {
                                    // Set before Back asks. The refusal leaves both the current
                                    // panel and the history as they were.
                                    f.a->allowBack = false;
                                    f.ui->OpenPanel<APanel>(true, false);
                                    f.ui->Back();
                                  },
                                  "APanel", "APanel ", "RootPanel ", 0, 1},
                      HistoryCase{"TwoDeepBackTwice",
                                  [](FrameworkFixture& f) {
                                    // The history grows to RootPanel, APanel. The first back
                                    // leaves BPanel, which counts nothing; the second leaves
                                    // APanel, and both recorded questions come from that one.
                                    f.ui->OpenPanel<APanel>(true, false);
                                    f.ui->OpenPanel<BPanel>(true, false);
                                    f.ui->Back();
                                    f.ui->Back();
                                  },
                                  "RootPanel", "RootPanel ", "", 0, 2},
                      HistoryCase{"ClosePanelTakesItOutOfTheHistoryWherever",
                                  [](FrameworkFixture& f) {
                                    // APanel is hidden but remembered when it is closed. Its entry
                                    // goes, RootPanel stays in the history and BPanel stays
                                    // current, so a later back would skip APanel.
                                    f.ui->OpenPanel<APanel>(true, false);
                                    f.ui->OpenPanel<BPanel>(true, false);
                                    f.ui->ClosePanel<APanel>();
                                  },
                                  "BPanel", "BPanel ", "RootPanel ", 0, 0},
                      HistoryCase{"BackAtTheRootLeavesIt", [](FrameworkFixture& f) { f.ui->Back(); }, "RootPanel",
                                  "RootPanel ", "", 1, 0},
                      HistoryCase{"ClosingTheRootByHandOnlyWarns",
                                  [](FrameworkFixture& f) { f.ui->ClosePanel<RootPanel>(); }, "RootPanel", "RootPanel ",
                                  "", 0, 0},
                      HistoryCase{"AllTimePanelStaysUnderAndOutOfTheHistory",
                                  [](FrameworkFixture& f) {
                                    // BPanel is switched on without becoming current. Opening
                                    // APanel then hides and remembers the root, not BPanel, and
                                    // BPanel is still visible after the return.
                                    f.ui->OpenPanelAllTime<BPanel>();
                                    f.ui->OpenPanel<APanel>(true, false);
                                    f.ui->Back();
                                  },
                                  "RootPanel", "RootPanel BPanel ", "", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameworkFixture, ClosingTheRootByHandLogsTheWarning) {
  // Created before the call, so that the warning falls within the capture.
  QuilloTest::LogCapture log;
  ui->ClosePanel<RootPanel>();
  EXPECT_TRUE(log.Contains("TestUIManager - You attempting to close manually the root panel", "warning")) << log.All();
}

TEST_F(FrameworkFixture, OnePopupAtATime) {
  ui->OpenPopup<ClosablePopup>();
  EXPECT_EQ(ui->activePopup(), closable);
  int closed = 0;
  closable->onClosed.Subscribe([&] { ++closed; });
  // Opening another popup closes the one before it first, and its onClosed runs once. The caller
  // does not need to close it by hand.
  ui->OpenPopup<PlainPopup>();
  EXPECT_EQ(ui->activePopup(), plain);
  EXPECT_FALSE(closable->gameObject().activeSelf());
  EXPECT_EQ(closed, 1);
  // Opening the active popup again changes nothing.
  EXPECT_EQ(ui->OpenPopup<PlainPopup>(), plain);
  EXPECT_EQ(ui->activePopup(), plain);
  ui->ClosePopup<PlainPopup>();
  EXPECT_EQ(ui->activePopup(), nullptr);
  EXPECT_FALSE(plain->gameObject().activeSelf());
}

TEST_F(FrameworkFixture, BackWithAPopupOnlyClosesAClosableOne) {
  ui->OpenPanel<APanel>(true, false);
  ui->OpenPopup<PlainPopup>();
  // A plain popup blocks back altogether: it stays open, and the panel below is not even asked.
  // Without this, back would change panels underneath an open popup.
  ui->Back();
  EXPECT_EQ(ui->activePopup(), plain);
  EXPECT_TRUE(plain->gameObject().activeSelf());
  EXPECT_EQ(ui->currentPanel(), a);
  EXPECT_EQ(a->backAsked, 0);

  // Replacing works on a plain popup although back could not close it. The manager closes it on
  // its own account here.
  ui->OpenPopup<ClosablePopup>();
  ui->Back();
  EXPECT_EQ(ui->activePopup(), nullptr);
  EXPECT_FALSE(closable->gameObject().activeSelf());
  EXPECT_EQ(ui->currentPanel(), a) << "the popup's back leaves the panel alone";
  EXPECT_EQ(a->backAsked, 0);
  EXPECT_EQ(ui->leftRoot, 0);
}

TEST_F(FrameworkFixture, ForcedCloseClosesAPlainPopup) {
  ui->OpenPopup<PlainPopup>();
  // false respects the popup's kind and closes only a closable one; true closes it whatever its
  // kind.
  ui->CloseActivePopup(false);
  EXPECT_EQ(ui->activePopup(), plain);
  ui->CloseActivePopup(true);
  EXPECT_EQ(ui->activePopup(), nullptr);
  EXPECT_FALSE(plain->gameObject().activeSelf());
}

TEST_F(FrameworkFixture, HidingAPopupByHandForgetsIt) {
  ui->OpenPopup<ClosablePopup>();
  // Goes round the manager, which must notice that the object is off. A stale active popup would
  // catch the next back, and the root's leave action would not run.
  closable->gameObject().SetActive(false);
  EXPECT_EQ(ui->activePopup(), nullptr);
  ui->Back();
  EXPECT_EQ(ui->leftRoot, 1) << "no popup left: back goes to the root's leave action";
}

// Follows one closing from the tap to the events. Closing a confirmation popup counts as
// declining, so code that waits for an answer gets one even when the user picks neither button.
TEST_F(FrameworkFixture, ConfirmPopupCloseIsADeclineThenAClose) {
  PushButton& close = Button("CloseButton", 680, 680, confirm->gameObject(), "X", 100, 100);
  PushButton& accept = Button("AcceptButton", 60, 40, confirm->gameObject(), "YES");
  PushButton& decline = Button("DeclineButton", 440, 40, confirm->gameObject(), "NO");
  // The fixture's popup has no buttons, so they are made and handed over here, before the popup is
  // opened.
  confirm->SetCloseButton(&close);
  confirm->SetButtons(&accept, &decline);
  std::vector<std::string> order;
  confirm->onConfirm.Subscribe([&] { order.push_back("confirm"); });
  confirm->onDecline.Subscribe([&] { order.push_back("decline"); });
  confirm->onClosed.Subscribe([&] { order.push_back("closed"); });
  ui->OpenPopup<ConfirmPopup>();
  // Lets the opened popup go through a frame before the tap. The tap's position adds up the
  // popup's corner (140, 560), the button's corner (680, 680) and half its size of 100: (870,
  // 1290).
  Frame();
  // The close button, pressed as a finger does.
  driver.Tap(UITest::UIFixture::Screen(140 + 680 + 50, 560 + 680 + 50));
  Frame();
  // Decline comes first, so its subscribers run before those of onClosed. Confirm is absent.
  EXPECT_EQ(order, (std::vector<std::string>{"decline", "closed"}));
  EXPECT_FALSE(confirm->gameObject().activeSelf());
  EXPECT_EQ(ui->activePopup(), nullptr);
  // The subscriptions lasted one closing.
  ui->OpenPopup<ConfirmPopup>();
  // Nothing is added to the list, since the decline and closed subscribers were dropped by the
  // first closing. Code that reuses the popup has to subscribe again for each opening.
  confirm->Close();
  EXPECT_EQ(order, (std::vector<std::string>{"decline", "closed"}));
}

TEST_F(FrameworkFixture, ConfirmKeepsThePopupOpenAndDeclineClearsItsSubscribers) {
  std::vector<std::string> order;
  confirm->onConfirm.Subscribe([&] { order.push_back("confirm"); });
  confirm->onDecline.Subscribe([&] { order.push_back("decline"); });
  ui->OpenPopup<ConfirmPopup>();
  // Calls the button handlers directly, so no buttons are needed. Accepting only raises onConfirm;
  // whoever subscribed decides when to close the popup.
  confirm->OnAcceptButtonPressed();
  EXPECT_TRUE(confirm->gameObject().activeSelf());
  EXPECT_EQ(ui->activePopup(), confirm);
  confirm->OnDeclineButtonPressed();
  confirm->OnDeclineButtonPressed();
  confirm->OnAcceptButtonPressed();
  // Two declines leave one entry, because the first removes its subscribers. The last accept is
  // still recorded, so declining leaves the onConfirm subscribers in place.
  EXPECT_EQ(order, (std::vector<std::string>{"confirm", "decline", "confirm"}));
}

TEST_F(FrameworkFixture, ProcessingPopupIsApartFromTheActivePopup) {
  ui->OpenPopup<ClosablePopup>();
  // The processing popup is kept apart from the one-at-a-time rule: it neither closes the active
  // popup nor becomes it, and closing it leaves the popup beneath as it was.
  ui->OpenProcessingPopup("Connecting");
  EXPECT_TRUE(ui->isProcessing());
  EXPECT_EQ(processing->gameObject().activeSelf(), true);
  EXPECT_EQ(ui->activePopup(), closable);
  ui->CloseProcessingPopup();
  EXPECT_FALSE(ui->isProcessing());
  EXPECT_EQ(ui->activePopup(), closable);
}

TEST_F(FrameworkFixture, UnregisteredClassesRaiseTheSceneError) {
  // Holds each call as a function, so that one loop can run calls of different template types and
  // catch what they throw.
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { ui->OpenPanel<UnregisteredPanel>(); }, "TestUIManager - Do not have panel [UnregisteredPanel]."},
      {[&] { ui->ClosePanel<UnregisteredPanel>(); }, "TestUIManager - Do not have panel [UnregisteredPanel]."},
      {[&] { ui->GetPanel<UnregisteredPanel>(); }, "TestUIManager - Do not have panel [UnregisteredPanel]."},
      {[&] { ui->OpenPanelAllTime<UnregisteredPanel>(); }, "TestUIManager - Do not have panel [UnregisteredPanel]."},
      {[&] { ui->OpenPopup<UnregisteredPopup>(); }, "TestUIManager - Do not have popup [UnregisteredPopup]."},
      {[&] { ui->ClosePopup<UnregisteredPopup>(); }, "TestUIManager - Do not have popup [UnregisteredPopup]."},
      {[&] { ui->GetPopup<UnregisteredPopup>(); }, "TestUIManager - Do not have popup [UnregisteredPopup]."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally. The fixture set the Throw policy, so
      // returning means the missing class went unnoticed. The loop goes on with the next case.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const UIConfigurationError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(FrameworkFixture, UnregisteredClassesAreLoggedAndIgnoredInARun) {
  // Replaces the Throw policy of the fixture's SetUp for this test. The same calls now return null
  // and leave the current panel alone, so callers have to check the result.
  SetUIErrorPolicy(UIErrorPolicy::Log);
  QuilloTest::LogCapture log;
  EXPECT_EQ(ui->OpenPanel<UnregisteredPanel>(), nullptr);
  EXPECT_EQ(ui->OpenPopup<UnregisteredPopup>(), nullptr);
  EXPECT_EQ(ui->currentPanel(), root);
  EXPECT_TRUE(log.Contains("TestUIManager - Do not have panel [UnregisteredPanel].", "error")) << log.All();
  EXPECT_TRUE(log.Contains("TestUIManager - Do not have popup [UnregisteredPopup].", "error")) << log.All();
}

TEST_F(FrameworkFixture, TheBackKeyRunsBack) {
  ui->OpenPopup<ClosablePopup>();
  Frame();
  // Goes through the input path instead of calling Back on the manager. The key takes effect in
  // the frame that follows: the first press closes the popup, the second finds none and leaves the
  // root.
  driver.Back();
  Frame();
  EXPECT_EQ(ui->activePopup(), nullptr);
  driver.Back();
  Frame();
  EXPECT_EQ(ui->leftRoot, 1);
}

// Index 0 is the oldest element. Removing 2 from 1 2 3 2 4 gives 1 3 2 4; taking the newest 2
// instead would give 1 2 3 4 and fail at s[1]. A value that is not present returns false and
// leaves the count at 4.
TEST(UIStack, RemoveTakesTheOldestOccurrenceAnywhere) {
  Stack<int> s;
  for (int v : {1, 2, 3, 2, 4})
    s.Push(v);
  EXPECT_TRUE(s.Remove(2));
  EXPECT_FALSE(s.Remove(9));
  ASSERT_EQ(s.Count(), 4);
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(s[1], 3);
  EXPECT_EQ(s[2], 2);
  EXPECT_EQ(s.Peek(), 4);
  EXPECT_EQ(s.Pop(), 4);
  EXPECT_EQ(s.Peek(), 2);
}

} // namespace
} // namespace UIFrameworkTest
