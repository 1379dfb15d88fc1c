// No effect flashes the screen more than three times in any second.
#include "engine/platform/Preferences.h"
#include "feedback/Comfort.h"

#include <gtest/gtest.h>

#include <vector>

using Quillo::Feedback::Comfort;
using Quillo::Feedback::FlashLimiter;

TEST(FlashLimitTest, AtMostThreeFlashesInAnySecond) {
  struct Case {
    const char* name;
    std::vector<double> asks;
    std::vector<bool> shown;
  };
  // The window is open at its far end. In "the window slides" the ask at 1.0 is granted because
  // the flash at 0 is a full second old; at 1.2 the flashes at 0.5, 0.9 and 1.0 still count, so it
  // is refused.
  const std::vector<Case> cases = {
      {"three at once", {0, 0, 0, 0}, {true, true, true, false}},
      {"a burst of taps", {0, 0.1, 0.2, 0.3, 0.4, 0.99}, {true, true, true, false, false, false}},
      {"the window slides", {0, 0.5, 0.9, 1.0, 1.2, 1.4}, {true, true, true, true, false, false}},
      {"slow flashes all show", {0, 0.4, 0.8, 1.2, 1.6, 2.0}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlashLimiter limit;
    // Times of the granted flashes, in ascending order like the asks. Comparing each with the
    // third one after it covers any four in a row; with fewer than four there is nothing to
    // compare.
    std::vector<double> lit;
    for (std::size_t i = 0; i < c.asks.size(); ++i) {
      const bool ok = limit.TryFlash(c.asks[i]);
      EXPECT_EQ(ok, c.shown[i]) << "ask " << i;
      if (ok) lit.push_back(c.asks[i]);
    }
    // Whatever was shown, no second holds four.
    for (std::size_t i = 0; i + 3 < lit.size(); ++i)
      EXPECT_GE(lit[i + 3] - lit[i], 1.0);
  }
}

TEST(FlashLimitTest, ReducedMotionIsReadFromThePreferencesKey) {
  Engine::Preferences prefs;
  // A missing key means full motion.
  EXPECT_FALSE(Comfort::ReducedMotion(prefs));
  prefs.SetInt("accessibility.reducedMotion", 1);
  EXPECT_TRUE(Comfort::ReducedMotion(prefs));
  prefs.SetInt("accessibility.reducedMotion", 0);
  EXPECT_FALSE(Comfort::ReducedMotion(prefs));
}
