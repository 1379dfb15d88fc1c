// The headless autoplay: seeded drives, one line per game, the same lines for the same seed.
#include "GameplayFixture.h"

#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace GameplayTest {
namespace {

// A short course: fairway, a bunker, fairway, a pond, a green and fairway beyond.
PlanetAsset Course() {
  return StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 9.5f), PlanetFixture::Arc(Kind::Bunker, -10, 4),
                         PlanetFixture::Arc(Kind::Fair, -14, 10), PlanetFixture::Arc(Kind::Water, -24, 5),
                         PlanetFixture::Arc(Kind::Fair, -29, 6), PlanetFixture::Arc(Kind::Green, -35, 5),
                         PlanetFixture::Arc(Kind::Fair, -40, 60)});
}

class AutoplayRun : public GameplayFixture {
public:
  explicit AutoplayRun(std::uint64_t seed) : m_seed(seed) {}
  void TestBody() override {}

  std::vector<std::string> Play(int games) {
    driver.app().random().Seed(m_seed);
    std::vector<std::string> lines;
    Quillo::Autoplay* autoplay = nullptr;
    afterBuild = [&](Engine::Scene& scene) {
      Quillo::Autoplay::Settings settings;
      settings.games = games;
      settings.planet = "course";
      settings.output = [&](const std::string& line) { lines.push_back(line); };
      autoplay = &scene.CreateObject("Autoplay").AddComponent<Quillo::Autoplay>(game, settings);
    };
    Build(Course(), /*fixedArrow=*/false);
    driver.FramesUntil([&] { return autoplay->done(); }, games * 60 * 60);
    return lines;
  }

private:
  std::uint64_t m_seed;
};

TEST(GameplayAutoplayTest, TheSameSeedPlaysTheSameGamesLineForLine) {
  std::vector<std::string> first, second, other;
  {
    AutoplayRun run(7);
    first = run.Play(4);
  }
  {
    AutoplayRun run(7);
    second = run.Play(4);
  }
  {
    AutoplayRun run(8);
    other = run.Play(4);
  }
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);

  std::set<double> angles;
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i]);
    const auto line = nlohmann::json::parse(first[i]);
    EXPECT_EQ(line["game"], static_cast<int>(i + 1));
    EXPECT_EQ(line["world"], "course");
    const double angle = line["arrowAngle"];
    EXPECT_GE(angle, 0.0);
    EXPECT_LE(angle, 60.0);
    angles.insert(angle);
    EXPECT_GE(line["distance"].get<int>(), 0);
    EXPECT_GE(line["frames"].get<int>(), 30);
    for (const char* key : {"perfect", "lastEarnedCoins", "landing", "holeScore", "state", "timedOut"})
      EXPECT_TRUE(line.contains(key)) << key;
    // Each game pays for the distance it ended at (plain games: one times the distance).
    if (line["holeScore"] == "None") {
      EXPECT_EQ(line["lastEarnedCoins"].get<int>(), static_cast<int>(line["distance"].get<int>() * 0.2f));
    }
  }
  EXPECT_GT(angles.size(), 1u);
}

} // namespace
} // namespace GameplayTest
