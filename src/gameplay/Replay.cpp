#include "gameplay/Replay.h"

#include "engine/platform/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace Quillo {
namespace {

using Json = nlohmann::json;

// Thrown inside Parse only, with the sentence the player (or the bug report) gets.
struct Refusal {
  std::string why;
};

// Since this never returns, the code after a failed check can rely on the checked condition
// without an else branch.
[[noreturn]] void Refuse(std::string why) { throw Refusal{std::move(why)}; }

const Json& Field(const Json& object, const char* key) {
  // The object test also covers nested lookups: if "player" were a number, asking it for "levels"
  // is refused here as a missing field.
  if (!object.is_object() || !object.contains(key)) Refuse(std::string("the field \"") + key + "\" is missing");
  return object.at(key);
}

long long Integer(const Json& object, const char* key, long long min, long long max) {
  const Json& v = Field(object, key);
  if (!v.is_number_integer()) Refuse(std::string("\"") + key + "\" is not a whole number");
  // An unsigned value too big for long long would wrap to a negative number, so it is replaced by
  // max + 1, which the range test refuses. For "ball" with max 1000 the message then shows 1001,
  // not the value in the file. The sum needs max to be below the largest long long, as it is for
  // the callers here.
  const long long n =
      v.is_number_unsigned() && v.get<std::uint64_t>() > 0x7fffffffffffffffull ? max + 1 : v.get<long long>();
  if (n < min || n > max) Refuse(std::string("\"") + key + "\" is out of range (" + std::to_string(n) + ")");
  return n;
}

std::uint64_t Unsigned(const Json& object, const char* key) {
  const Json& v = Field(object, key);
  // A number held as signed is accepted too if it is not negative. There is no upper limit, so
  // seeds and coins may use all 64 bits.
  if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
    Refuse(std::string("\"") + key + "\" is not a non-negative whole number");
  return v.get<std::uint64_t>();
}

// Takes the value itself and a phrase for the message, not a key, because many of its callers
// check array elements. The range is tested on the double, before the narrowing to float, and both
// bounds are allowed.
float Finite(const Json& v, const std::string& what, float min, float max) {
  if (!v.is_number()) Refuse(what + " is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) Refuse(what + " is not a finite number");
  if (d < min || d > max) Refuse(what + " is out of range");
  return static_cast<float>(d);
}

std::string Text(const Json& object, const char* key, std::size_t maxLength = 256) {
  const Json& v = Field(object, key);
  if (!v.is_string()) Refuse(std::string("\"") + key + "\" is not text");
  std::string s = v.get<std::string>();
  // The limit counts bytes, so text outside ASCII reaches it with fewer characters.
  if (s.size() > maxLength) Refuse(std::string("\"") + key + "\" is too long");
  return s;
}

bool IsPointer(ReplayInput::Kind k) {
  return k == ReplayInput::Kind::Down || k == ReplayInput::Kind::Move || k == ReplayInput::Kind::Up;
}

std::optional<ReplayInput::Kind> KindOf(const std::string& s) {
  if (s.size() != 1) return std::nullopt;
  switch (s[0]) {
  case 't':
    return ReplayInput::Kind::Tap;
  case 'd':
    return ReplayInput::Kind::Down;
  case 'm':
    return ReplayInput::Kind::Move;
  case 'u':
    return ReplayInput::Kind::Up;
  case 'c':
    return ReplayInput::Kind::Chance;
  case 'g':
    return ReplayInput::Kind::GiveUp;
  case 's':
    return ReplayInput::Kind::Stop;
  case 'G':
    return ReplayInput::Kind::Golfer;
  case 'p':
    return ReplayInput::Kind::ForcePerfect;
  case 'o':
    return ReplayInput::Kind::ForceOrbit;
  case 'f':
    return ReplayInput::Kind::FocusLost;
  case 'F':
    return ReplayInput::Kind::FocusBack;
  }
  return std::nullopt;
}

// Floats are written with all the digits that tell them apart, so a clock or a finger position read back is
// the very same number.
Json Exact(float v) { return static_cast<double>(v); }

Replay FromJson(const Json& j) {
  if (!j.is_object()) Refuse("it is not a JSON object");
  const Json& format = Field(j, "format");
  if (!format.is_number_integer() || format.get<long long>() != Replay::Format)
    Refuse("it is in replay format " + format.dump() + ", this build reads format " + std::to_string(Replay::Format));
  Replay r;
  r.version = Text(j, "version");
  r.world = Text(j, "world");
  r.worldId = static_cast<int>(Integer(j, "worldId", 0, 1000));
  r.planet = Text(j, "planet");
  r.planetHash = Text(j, "planetHash");
  r.game = Integer(j, "game", 1, 1'000'000'000);
  const Json& fromReset = Field(j, "fromReset");
  if (!fromReset.is_boolean()) Refuse("\"fromReset\" is not true or false");
  r.fromReset = fromReset.get<bool>();
  const Json& screen = Field(j, "screen");
  if (!screen.is_array() || screen.size() != 2) Refuse("\"screen\" is not [width, height]");
  r.screenWidth = static_cast<int>(Finite(screen[0], "the screen width", 16, 8192));
  r.screenHeight = static_cast<int>(Finite(screen[1], "the screen height", 16, 8192));

  const Json& player = Field(j, "player");
  const Json& levels = Field(player, "levels");
  if (!levels.is_array() || levels.size() != 3) Refuse("\"levels\" is not [strength, speed, bounce]");
  for (std::size_t i = 0; i < 3; ++i) {
    if (!levels[i].is_number_integer() || levels[i].get<long long>() < 0 || levels[i].get<long long>() > 100000)
      Refuse("a level is not a whole number from 0 to 100000");
    r.levels[i] = levels[i].get<int>();
  }
  r.ball = static_cast<int>(Integer(player, "ball", 0, 1000));
  r.golferType = static_cast<int>(Integer(player, "golferType", 0, 2));
  r.golfer = static_cast<int>(Integer(player, "golfer", 0, 1000));
  r.coins = Unsigned(player, "coins");
  r.best = static_cast<int>(Integer(player, "best", 0, 2'000'000'000));
  r.goal = static_cast<int>(Integer(player, "goal", 0, 1000));
  const Json& unlocked = Field(player, "unlocked");
  if (!unlocked.is_array() || unlocked.size() > 1000) Refuse("\"unlocked\" is not a list of worlds");
  for (const Json& w : unlocked) {
    if (!w.is_number_integer() || w.get<long long>() < 0 || w.get<long long>() > 1000)
      Refuse("an unlocked world is not a world id");
    r.unlocked.push_back(w.get<int>());
  }

  const Json& seeds = Field(j, "seeds");
  r.runSeed = Unsigned(seeds, "run");
  auto generator = [&](const char* key, const char* what, Engine::Random::State& state) {
    const Json& words = Field(seeds, key);
    if (!words.is_array() || words.size() != 4) Refuse(std::string("the seeds' ") + what + " is not four numbers");
    for (std::size_t i = 0; i < 4; ++i) {
      if (!words[i].is_number_unsigned() || words[i].get<std::uint64_t>() > 0xffffffffull)
        Refuse(std::string("the seeds' ") + what + " is not four 32-bit numbers");
      state[i] = words[i].get<std::uint32_t>();
    }
    if ((state[0] | state[1] | state[2] | state[3]) == 0) Refuse(std::string("the seeds' ") + what + " is all zeros");
  };
  generator("decorations", "decoration state", r.decorations);
  generator("drive", "drive state", r.drive);

  const Json& clock = Field(j, "clock");
  r.fixedStep = Finite(Field(clock, "fixedStep"), "the fixed step", 1e-4f, 0.1f);
  r.timeScale = Finite(Field(clock, "timeScale"), "the time scale", 0, 10);
  r.accumulatorNs = Integer(clock, "pendingNs", 0, 1'000'000'000);
  r.clockNs = Integer(clock, "timeNs", 0, 100LL * 24 * 3600 * 1'000'000'000LL);
  r.birdsAngle = Finite(Field(clock, "birds"), "the birds' angle", -1e7f, 1e7f);
  auto playback = [&](const char* key, int& state, double& time) {
    const Json& at = Field(clock, key);
    if (!at.is_array() || at.size() != 2 || !at[0].is_number_integer() || !at[1].is_number())
      Refuse(std::string("the ") + key + "'s animation is not [state, seconds]");
    state = static_cast<int>(std::max<long long>(-1, std::min<long long>(1000, at[0].get<long long>())));
    time = at[1].get<double>();
    if (!std::isfinite(time) || time < 0 || time > 1e9)
      Refuse(std::string("the ") + key + "'s animation time is out of range");
  };
  playback("arrow", r.arrowState, r.arrowTime);
  playback("golfer", r.golferState, r.golferTime);
  const Json& surface = Field(clock, "surface");
  if (!surface.is_array() || surface.size() != 2) Refuse("the surfaces' bounce is not [bounce, green]");
  r.surfaceBounce = Finite(surface[0], "the surfaces' bounce", -1, 100);
  r.greenBounce = Finite(surface[1], "the green's bounce", -1, 100);
  r.shotAngle = Finite(Field(clock, "shot"), "the arrow's angle", -1, 360);
  const Json& armed = Field(clock, "armed");
  if (!armed.is_boolean()) Refuse("\"armed\" is not true or false");
  r.armed = armed.get<bool>();
  const Json& wall = Field(clock, "wall");
  if (!wall.is_boolean()) Refuse("\"wall\" is not true or false");
  r.wallClock = wall.get<bool>();
  const Json& frames = Field(clock, "frames");
  if (!frames.is_array() || frames.empty() || frames.size() > static_cast<std::size_t>(Replay::MaxFrames))
    Refuse("the frames' lengths are not a list of [nanoseconds, count]");
  std::int64_t totalFrames = 0;
  for (const Json& run : frames) {
    // A frame of its own length is written as the bare length.
    const bool single = run.is_number_integer();
    if (!single && (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number_integer()))
      Refuse("the frames' lengths are not a list of [nanoseconds, count]");
    const long long ns = single ? run.get<long long>() : run[0].get<long long>();
    const long long count = single ? 1 : run[1].get<long long>();
    if (ns < 0 || ns > 10 * 1'000'000'000LL) Refuse("a frame's length is out of range (" + std::to_string(ns) + " ns)");
    if (count < 1 || count > Replay::MaxFrames + 1 - totalFrames)
      Refuse("the frames' lengths add up to more than the longest game");
    totalFrames += count;
    r.frameNs.emplace_back(ns, count);
  }

  const Json& inputs = Field(j, "inputs");
  if (!inputs.is_array()) Refuse("\"inputs\" is not a list");
  if (inputs.size() > Replay::MaxInputs)
    Refuse("it has " + std::to_string(inputs.size()) + " inputs, more than a game can have (" +
           std::to_string(Replay::MaxInputs) + ")");
  std::int64_t last = 0;
  for (const Json& e : inputs) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_string())
      Refuse("an input is not [frame, kind, ...]");
    ReplayInput in;
    in.frame = e[0].get<std::int64_t>();
    if (in.frame < 0) Refuse("an input has a negative frame (" + std::to_string(in.frame) + ")");
    if (in.frame > Replay::MaxFrames)
      Refuse("an input comes after the longest game (frame " + std::to_string(in.frame) + ")");
    if (in.frame < last) Refuse("the inputs are out of order at frame " + std::to_string(in.frame));
    last = in.frame;
    const auto kind = KindOf(e[1].get<std::string>());
    if (!kind) Refuse("an input has the unknown kind " + e[1].dump());
    in.kind = *kind;
    if (IsPointer(in.kind)) {
      if (e.size() != 4) Refuse("a finger input at frame " + std::to_string(in.frame) + " has no position");
      in.at.x = Finite(e[2], "a finger position", 0, static_cast<float>(r.screenWidth));
      in.at.y = Finite(e[3], "a finger position", 0, static_cast<float>(r.screenHeight));
    } else if (in.kind == ReplayInput::Kind::Golfer) {
      if (e.size() != 4 || !e[2].is_number_integer() || !e[3].is_number_integer() || e[2].get<long long>() < 0 ||
          e[2].get<long long>() > 2 || e[3].get<long long>() < 0 || e[3].get<long long>() > 1000)
        Refuse("a golfer change at frame " + std::to_string(in.frame) + " does not name a golfer");
      in.at = {static_cast<float>(e[2].get<int>()), static_cast<float>(e[3].get<int>())};
    } else if (e.size() != 2) {
      Refuse("an input at frame " + std::to_string(in.frame) + " has values it should not have");
    }
    r.inputs.push_back(in);
  }

  const Json& result = Field(j, "result");
  r.result.distance = static_cast<int>(Integer(result, "distance", -2'000'000'000, 2'000'000'000));
  r.result.landing = Text(result, "landing");
  r.result.holeScore = Text(result, "holeScore");
  r.result.coins = static_cast<int>(Integer(result, "coins", -2'000'000'000, 2'000'000'000));
  if (result.contains("line")) r.result.line = Text(result, "line", 4096);
  if (result.contains("lineFrom"))
    r.result.lineFrom = Integer(result, "lineFrom", -Replay::MaxFrames, Replay::MaxFrames);

  if (j.contains("ghost")) {
    const Json& cm = Field(Field(j, "ghost"), "cm");
    if (!cm.is_array() || cm.size() % 2 != 0) Refuse("the ghost is not a list of x, y pairs");
    if (cm.size() / 2 > Replay::MaxGhostPoints) Refuse("the ghost is longer than a drive can be");
    r.ghost.reserve(cm.size() / 2);
    for (std::size_t i = 0; i < cm.size(); i += 2) {
      if (!cm[i].is_number_integer() || !cm[i + 1].is_number_integer())
        Refuse("a ghost point is not whole centi-units");
      r.ghost.push_back({static_cast<float>(cm[i].get<long long>()) / 100.0f,
                         static_cast<float>(cm[i + 1].get<long long>()) / 100.0f});
      if (std::abs(r.ghost.back().x) > 1e5f || std::abs(r.ghost.back().y) > 1e5f)
        Refuse("a ghost point is far off the world");
    }
  }
  return r;
}

} // namespace

std::string Replay::ToJson() const {
  nlohmann::ordered_json j;
  j["format"] = Format;
  j["version"] = version;
  j["world"] = world;
  j["worldId"] = worldId;
  j["planet"] = planet;
  j["planetHash"] = planetHash;
  j["game"] = game;
  j["fromReset"] = fromReset;
  j["screen"] = {screenWidth, screenHeight};
  j["player"] = {{"levels", {levels[0], levels[1], levels[2]}},
                 {"ball", ball},
                 {"golferType", golferType},
                 {"golfer", golfer},
                 {"coins", coins},
                 {"best", best},
                 {"goal", goal},
                 {"unlocked", unlocked}};
  j["seeds"] = {{"run", runSeed},
                {"decorations", {decorations[0], decorations[1], decorations[2], decorations[3]}},
                {"drive", {drive[0], drive[1], drive[2], drive[3]}}};
  j["clock"] = {{"fixedStep", Exact(fixedStep)},
                {"pendingNs", accumulatorNs},
                {"timeNs", clockNs},
                {"timeScale", Exact(timeScale)},
                {"birds", Exact(birdsAngle)},
                {"arrow", {arrowState, arrowTime}},
                {"golfer", {golferState, golferTime}},
                {"surface", {Exact(surfaceBounce), Exact(greenBounce)}},
                {"shot", Exact(shotAngle)},
                {"armed", armed},
                {"wall", wallClock}};
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const auto& [ns, count] : frameNs) {
    if (count == 1)
      runs.push_back(ns);
    else
      runs.push_back({ns, count});
  }
  j["clock"]["frames"] = std::move(runs);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ReplayInput& in : inputs) {
    nlohmann::ordered_json e = {in.frame, std::string(1, static_cast<char>(in.kind))};
    if (IsPointer(in.kind)) {
      e.push_back(static_cast<double>(in.at.x));
      e.push_back(static_cast<double>(in.at.y));
    } else if (in.kind == ReplayInput::Kind::Golfer) {
      e.push_back(static_cast<int>(in.at.x));
      e.push_back(static_cast<int>(in.at.y));
    }
    list.push_back(std::move(e));
  }
  j["inputs"] = std::move(list);
  nlohmann::ordered_json result;
  result["distance"] = this->result.distance;
  result["landing"] = this->result.landing;
  result["holeScore"] = this->result.holeScore;
  result["coins"] = this->result.coins;
  if (!this->result.line.empty()) result["line"] = this->result.line;
  if (this->result.lineFrom != 0) result["lineFrom"] = this->result.lineFrom;
  j["result"] = std::move(result);
  if (!ghost.empty()) {
    std::vector<long long> cm;
    cm.reserve(ghost.size() * 2);
    for (const Engine::Vec2& p : ghost) {
      cm.push_back(std::lround(p.x * 100.0f));
      cm.push_back(std::lround(p.y * 100.0f));
    }
    j["ghost"] = {{"cm", cm}};
  }
  return j.dump();
}

Replay::Parsed Replay::Parse(std::string_view text) {
  Parsed out;
  if (text.size() > MaxFileBytes) {
    out.error = "it is " + std::to_string(text.size()) + " bytes, more than a replay can be (" +
                std::to_string(MaxFileBytes) + ")";
    return out;
  }
  // With exceptions off, bad syntax yields a discarded value, which the next test looks for.
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    out.error = "it is not valid JSON (truncated or damaged)";
    return out;
  }
  try {
    // Assigned only once FromJson has returned, so a refusal halfway never hands out a partly
    // filled replay.
    out.replay = FromJson(j);
  } catch (const Refusal& r) {
    out.error = r.why;
  } catch (const Json::exception& e) {
    // A conversion the checks did not foresee ends here as a message as well, and does not escape
    // to the caller.
    out.error = std::string("a field has the wrong type (") + e.what() + ")";
  }
  return out;
}

Replay::Parsed Replay::ReadFile(const std::string& path) {
  Parsed out;
  std::error_code ec;
  // The error_code overloads report failure without throwing. A directory gets the same answer as
  // a path that does not exist.
  if (!std::filesystem::is_regular_file(path, ec)) {
    out.error = "there is no replay file " + path;
    return out;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    out.error = "its size cannot be read (" + ec.message() + ")";
    return out;
  }
  // Parse tests the limit again, but testing it here avoids allocating and reading an oversized
  // file first.
  if (size > MaxFileBytes) {
    out.error =
        "it is " + std::to_string(size) + " bytes, more than a replay can be (" + std::to_string(MaxFileBytes) + ")";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // Reading fewer bytes than the size found above counts as a failure, for instance when the file
  // has shrunk in between.
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    out.error = "it cannot be read";
    return out;
  }
  return Parse(text);
}

std::int64_t Replay::FrameLengthNs(std::int64_t index) const {
  for (const auto& [ns, count] : frameNs) {
    if (index < count) return ns;
    index -= count;
  }
  return frameNs.empty() ? 16'666'667 : frameNs.back().first;
}

// The prefix is part of the returned string, so whatever is compared with it must carry the prefix
// too.
std::string PlanetFileHash(std::string_view contents) { return "md5:" + Engine::Crypto::Md5Hex(contents); }

} // namespace Quillo
