// Saves written by other builds of the game and by other .NET runtimes: the runtime's own reader binds the
// classes by name whatever version or library the file names, and members by name whatever their order,
// skipping those it does not know and leaving defaults for those it lacks. So does ours; and ours still
// writes its own library name.
#include "SaveFileTestSupport.h"

#include "data/GameDatas.h"
#include "data/save/SaveFileFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace SaveTest;
using namespace Quillo::Save;

// A string as the format writes it: its length in 7-bit groups, then its bytes.
std::string Encoded(std::string_view text) {
  std::string out;
  auto n = static_cast<std::uint32_t>(text.size());
  do {
    std::uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (n);
  return out.append(text);
}

std::string ReplacedAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Rewrites every string of the file that is exactly one of `names`, through `change`, length prefix and all.
std::string RewriteNames(std::string bytes, std::initializer_list<std::string_view> names,
                         const std::function<std::string(std::string)>& change) {
  for (std::string_view name : names) {
    const std::string from = Encoded(name), to = Encoded(change(std::string(name)));
    EXPECT_NE(bytes.find(from), std::string::npos) << name;
    bytes = ReplacedAll(std::move(bytes), from, to);
  }
  return bytes;
}

constexpr std::initializer_list<std::string_view> TypeNames = {
    Names::IntList,    Names::IntIntDictionary, Names::IntWorldDictionary, Names::IntComparer,
    Names::IntIntPair, Names::IntWorldPair,     Names::IntIntPairArray,    Names::IntWorldPairArray};

const std::string& Typical() {
  static const std::string bytes = Serialize(TypicalRecord());
  return bytes;
}

std::string WithLayout(const std::function<void(std::vector<RecordMember>&)>& change) {
  std::vector<RecordMember> layout(SavedDatasLayout.begin(), SavedDatasLayout.end());
  change(layout);
  std::string out;
  Serialize(TypicalRecord(), layout, out);
  return out;
}
std::size_t IndexOf(const std::vector<RecordMember>& layout, std::string_view name) {
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (layout[i].shape.name == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

std::string NewVersion(std::string s) {
  return ReplacedAll(std::move(s), "QuilloGolf, Version=0.0.0.0", "QuilloGolf, Version=1.4.2.17");
}

struct OtherBuild {
  const char* name;
  std::function<std::string()> bytes;
  std::function<void(Record&)> expected; // from TypicalRecord(): what the reader must give
};

const OtherBuild OtherBuilds[] = {
    {"version changed in the library record only", [] { return RewriteNames(Typical(), {Names::Library}, NewVersion); },
     [](Record&) {}},
    {"version changed in the type names only", [] { return RewriteNames(Typical(), TypeNames, NewVersion); },
     [](Record&) {}},
    {"version changed in both",
     [] { return RewriteNames(RewriteNames(Typical(), {Names::Library}, NewVersion), TypeNames, NewVersion); },
     [](Record&) {}},
    {"another library name",
     [] {
       auto rename = [](std::string s) { return ReplacedAll(std::move(s), "QuilloGolf,", "Quillo.Golf.Desktop,"); };
       return RewriteNames(RewriteNames(Typical(), {Names::Library}, rename), TypeNames, rename);
     },
     [](Record&) {}},
    {"another mscorlib version",
     [] {
       return RewriteNames(Typical(), TypeNames, [](std::string s) {
         return ReplacedAll(std::move(s), "mscorlib, Version=4.0.0.0", "mscorlib, Version=2.0.5.0");
       });
     },
     [](Record&) {}},
    {"an extra member of a primitive type",
     [] {
       return WithLayout([](auto& l) {
         l.insert(l.begin() + 3, {{"seasonPassLevel", MemberKind::Int32}, &Record::bonusLevel});
       });
     },
     [](Record&) {}},
    {"an extra member holding a list",
     [] {
       return WithLayout([](auto& l) { l.push_back({{"unlockedHats", MemberKind::IntList}, &Record::unlockedBalls}); });
     },
     [](Record&) {}},
    {"swapped member order",
     [] {
       return WithLayout([](auto& l) {
         std::swap(l[IndexOf(l, "coins")], l[IndexOf(l, "diamonds")]);
         std::swap(l[IndexOf(l, "unlockedWorlds")], l[IndexOf(l, "worldDatas")]);
       });
     },
     [](Record&) {}},
    {"members missing keep their defaults",
     [] {
       return WithLayout([](auto& l) {
         l.erase(l.begin() + IndexOf(l, "diamonds"));
         l.erase(l.begin() + IndexOf(l, "unlockedWorlds"));
         l.pop_back(); // lifetimeRewardedShown
       });
     },
     [](Record& r) {
       const Record fresh;
       r.diamonds = fresh.diamonds;
       r.unlockedWorlds = fresh.unlockedWorlds;
       r.lifetimeRewardedShown = fresh.lifetimeRewardedShown;
     }},
};

TEST(SaveFileOtherBuilds, RecordsOfOtherBuildsAndRuntimesReadAsTheirOwnValues) {
  for (const OtherBuild& build : OtherBuilds) {
    SCOPED_TRACE(build.name);
    const std::string bytes = build.bytes();
    ASSERT_NE(bytes, Typical()) << "the case changed nothing";
    Record expected = TypicalRecord();
    build.expected(expected);
    Record back;
    back.diamonds = -99;
    std::string error;
    ASSERT_TRUE(Deserialize(bytes, back, error)) << error;
    EXPECT_EQ(back, expected);
    // Written back, the file names our own library again.
    const std::string rewritten = Serialize(back);
    EXPECT_NE(rewritten.find(Encoded(Names::Library)), std::string::npos);
    EXPECT_EQ(rewritten.find("1.4.2.17"), std::string::npos);
    EXPECT_EQ(rewritten.find("Quillo.Golf.Desktop"), std::string::npos);
  }
}

// What protects memory stays: a known member of another type, a member named twice, or a type argument
// that is not the one we store is still refused.
TEST(SaveFileOtherBuilds, KnownMembersAndTypesAreStillChecked) {
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"known member of another type", WithLayout([](auto& l) {
         l[IndexOf(l, "coins")] = {{"coins", MemberKind::UInt64}, &Record::coins};
       }),
       "is not of the type"},
      {"member named twice", WithLayout([](auto& l) {
         l.push_back({{"coins", MemberKind::Int32}, &Record::coins});
       }),
       "declared twice"},
      {"a list of another element type",
       RewriteNames(Typical(), {Names::IntList},
                    [](std::string s) { return ReplacedAll(std::move(s), "System.Int32", "System.Int64"); }),
       "member 'unlockedCharacters' of 'Quillo.GameDatas+SavedDatas' is not of the type"},
      {"a type argument left open",
       RewriteNames(Typical(), {Names::IntList}, [](std::string s) { return s.substr(0, s.size() - 1); }),
       "member 'unlockedCharacters' of 'Quillo.GameDatas+SavedDatas' is not of the type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record back;
    std::string error;
    EXPECT_FALSE(Deserialize(c.bytes, back, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

} // namespace
