// When the player's data reaches the file: a second after the last request, a few seconds after a change
// nobody asked to save.
#include "app/SaveScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives SaveScheduler with simulated frames and checks when Tick asks for a save. Play turns
// lists of request and change times into calls for each frame, and the tests compare the recorded
// times with a tolerance, since a save can only fall on a frame.
struct SaveRun {
  std::vector<double> saves; // seconds at which a save happened
};

// Frames of 1/60 s for `seconds`; `requestAt` and `changeAt` in seconds.
SaveRun Play(Quillo::SaveScheduler& s, double seconds, std::vector<double> requestAt, std::vector<double> changeAt) {
  SaveRun run;
  const double dt = 1.0 / 60.0;
  // Adding 0.5 rounds to the nearest count, so 6 s gives 360 frames even if the division lands
  // just below.
  const int frames = static_cast<int>(seconds / dt + 0.5);
  for (int f = 1; f <= frames; ++f) {
    const double t = f * dt;
    // The window is shifted back by 1e-9, so a time on a frame boundary goes to the next frame
    // however f * dt rounds.
    for (double r : requestAt)
      if (r > t - dt - 1e-9 && r <= t - 1e-9) s.Request();
    bool changed = false;
    for (double c : changeAt)
      if (c > t - dt - 1e-9 && c <= t - 1e-9) changed = true;
    if (s.Tick(static_cast<float>(dt), changed)) run.saves.push_back(t);
  }
  return run;
}

TEST(SaveScheduler, RequestsAreDebouncedToOneSaveASecondAfterTheLast) {
  struct Case {
    const char* what;
    std::vector<double> requests;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"one request", {0.5}, {1.5}},
      {"three requests 0.4 s apart", {0.2, 0.6, 1.0}, {2.0}},
      {"two requests far apart", {0.1, 3.0}, {1.1, 4.0}},
      {"no request", {}, {}},
  };
  for (const Case& c : cases) {
    Quillo::SaveScheduler s;
    // Requests at 0.2, 0.6 and 1.0 each restart the wait, giving one save at 2.0.
    const SaveRun run = Play(s, 6.0, c.requests, {});
    ASSERT_EQ(run.saves.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(run.saves[i], c.expected[i], 0.05) << c.what;
  }
}

TEST(SaveScheduler, AChangeWithoutARequestIsWrittenOnceTheDataIsQuiet) {
  Quillo::SaveScheduler s;
  const SaveRun run = Play(s, 8.0, {}, {0.5, 0.9, 1.2});
  ASSERT_EQ(run.saves.size(), 1u);
  // Counted from the last change, at 1.2.
  EXPECT_NEAR(run.saves[0], 1.2 + s.idleDelay, 0.05);
}

TEST(SaveScheduler, DataThatKeepsChangingIsWrittenAtTheLatestAfterTheMaximumDelay) {
  Quillo::SaveScheduler s;
  std::vector<double> changes;
  for (double t = 0.1; t < 25; t += 0.5)
    changes.push_back(t);
  const SaveRun run = Play(s, 25.0, {}, changes);
  ASSERT_GE(run.saves.size(), 2u);
  // Counted from the first change, at 0.1.
  EXPECT_NEAR(run.saves[0], 0.1 + s.maximumDelay, 0.1);
}

TEST(SaveScheduler, ASaveByAnotherPathClearsWhatWasPending) {
  Quillo::SaveScheduler s;
  s.Request();
  EXPECT_FALSE(s.Tick(0.5f, true));
  s.Saved();
  EXPECT_FALSE(s.unsavedChange());
  // Ten seconds of frames, well past the one-second wait of the request.
  for (int i = 0; i < 600; ++i)
    EXPECT_FALSE(s.Tick(1.0f / 60.0f, false));
}

} // namespace
