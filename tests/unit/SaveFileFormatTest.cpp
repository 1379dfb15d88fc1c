// The bytes of "product.sav": what the record looks like on disk, that it reads back whole, and that no
// malformed file gets past the reader or harms it.
#include "SaveFileTestSupport.h"

#include "data/save/SaveFileFormat.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace SaveTest;
using Quillo::Save::Deserialize;
using Quillo::Save::MemberKind;
using Quillo::Save::RecordMember;
using Quillo::Save::SavedDatasLayout;
using Quillo::Save::Serialize;

// The names as the .NET runtime spells them, written out here independently of the game's tables.
#define INT32_ARG "[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]"
// Used both as the text of the library record and inside the type names of containers that hold a
// class of the game.
#define GAME_LIBRARY "QuilloGolf, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
constexpr const char* IntListName = "System.Collections.Generic.List`1[" INT32_ARG "]";
constexpr const char* IntIntDictionaryName = "System.Collections.Generic.Dictionary`2[" INT32_ARG "," INT32_ARG "]";
// A plus sign in a .NET type name marks a nested class: WorldData sits in SavedDatas, which sits
// in GameDatas.
constexpr const char* IntWorldDictionaryName =
    "System.Collections.Generic.Dictionary`2[" INT32_ARG ",[Quillo.GameDatas+SavedDatas+WorldData, " GAME_LIBRARY "]]";

// Member type codes: 0 primitive (then its code: 1 bool, 8 int, 15 uint, 16 ulong), 3 a runtime class by name.
struct ExpectedMember {
  const char* name;
  int binaryType;
  // Compared only when binaryType is 0; the 0 in the container rows is never looked at.
  int primitive;
  // Null in the primitive rows, which never reach the string comparison.
  const char* className;
};
constexpr int B = 1, I = 8, U = 15, UL = 16;
// Compared position by position, so the order matters as much as the names. The table has 41 rows,
// and the oversized member count case below searches for that 41 in the bytes, so a new member has
// to change both.
const ExpectedMember SavedDatasOnDisk[] = {
    {"lastApplicationLaunchTime", 0, U, nullptr},
    {"firstApplicationLaunchTime", 0, U, nullptr},
    {"lastApplicationQuitTime", 0, U, nullptr},
    {"consecutiveDaysLaunches", 0, U, nullptr},
    {"lastFreeGiftTime", 0, U, nullptr},
    {"lastDailyGiftTime", 0, U, nullptr},
    {"lastChristmasEventSeenTime", 0, U, nullptr},
    {"firstLaunch", 0, B, nullptr},
    {"tutorialDone", 0, B, nullptr},
    {"bestScore", 0, I, nullptr},
    {"selectedCharacterId", 0, I, nullptr},
    {"isSelectedCharacterPremium", 0, B, nullptr},
    {"selectedCharacterType", 0, I, nullptr},
    {"coins", 0, I, nullptr},
    {"diamonds", 0, I, nullptr},
    {"strengthLevel", 0, I, nullptr},
    {"speedLevel", 0, I, nullptr},
    {"bounceLevel", 0, I, nullptr},
    {"bonusLevel", 0, I, nullptr},
    {"characterLevel", 0, I, nullptr},
    {"unlockedCharacters", 3, 0, IntListName},
    {"unlockedBalls", 3, 0, IntListName},
    {"unlockedWorlds", 3, 0, IntListName},
    {"temporaryBallLaunches", 3, 0, IntIntDictionaryName},
    {"selectedWorldId", 0, I, nullptr},
    {"selectedBallId", 0, I, nullptr},
    {"isFirstJackpot", 0, B, nullptr},
    {"jackpotProgression", 0, I, nullptr},
    {"goldenBallCount", 0, I, nullptr},
    {"lifetimeShots", 0, I, nullptr},
    {"worldDatas", 3, 0, IntWorldDictionaryName},
    {"dayTime", 0, I, nullptr},
    {"GDPRConsent", 0, B, nullptr},
    {"alreadyUsedAGoldenBall", 0, B, nullptr},
    {"rateboxShown", 0, I, nullptr},
    {"sessionCount", 0, I, nullptr},
    {"isInstagramCharacterUnlocked", 0, B, nullptr},
    {"isInstagramShown", 0, B, nullptr},
    {"rvCount48sent", 0, B, nullptr},
    {"rvCount72sent", 0, B, nullptr},
    {"lifetimeRewardedShown", 0, U, nullptr},
};
// Eight rows, the same 8 that the world record test puts into its search text.
const ExpectedMember WorldDataOnDisk[] = {
    {"coins", 0, UL, nullptr},       {"goldMultiplier", 0, I, nullptr}, {"currentGoal", 0, I, nullptr},
    {"finishedGoal", 0, I, nullptr}, {"highScore", 0, I, nullptr},      {"strengthLevel", 0, I, nullptr},
    {"speedLevel", 0, I, nullptr},   {"bounceLevel", 0, I, nullptr},
};

// Just enough of a record walker to read one class record's head, kept apart from the game's reader.
struct ByteWalker {
  // A view, not a copy: the string it walks has to outlive the walker.
  std::string_view bytes;
  std::size_t at = 0;
  // Past the end it gives -1, which equals no byte value, so a file that is too short fails the
  // comparison instead of being read out of bounds.
  int U8() { return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at++]) : -1; }
  // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. The mask keeps a -1 from the end of
  // the data within its own eight bits.
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(U8() & 0xff) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // The length comes first, seven bits to a byte with the lowest first, and a set top bit means
  // another byte follows. AC 02 gives 44 + 2 * 128 = 300. The limit on shift ends the loop on
  // endless top bits, which is also what the -1 from U8 looks like.
  std::string Str() {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
      const int b = U8();
      n |= static_cast<std::size_t>(b & 0x7f) << shift;
      if (!(b & 0x80) || shift > 28) break;
    }
    // substr throws when its start lies beyond the end, hence the min; a length that is too long
    // it shortens by itself. The position may then pass the end, which U8 copes with.
    std::string s(bytes.substr(std::min(at, bytes.size()), n));
    at += n;
    return s;
  }
  // Member names and types of a class record whose member count is next.
  void ExpectMembers(std::span<const ExpectedMember> expected, std::int32_t libraryId) {
    // Fatal on purpose of position: with a wrong count the reads below would be out of step and
    // each would report a misleading failure.
    ASSERT_EQ(I32(), static_cast<std::int32_t>(expected.size()));
    for (const auto& m : expected)
      EXPECT_EQ(Str(), m.name);
    // Three separate passes, because the file holds all names first, then all type codes, then the
    // details. Reading one member whole at a time would get out of step.
    for (const auto& m : expected)
      EXPECT_EQ(U8(), m.binaryType) << m.name;
    // The detail differs in length with the type code: one byte for a primitive, a string for a
    // class.
    for (const auto& m : expected) {
      if (m.binaryType == 0)
        EXPECT_EQ(U8(), m.primitive) << m.name;
      else
        EXPECT_EQ(Str(), m.className) << m.name;
    }
    EXPECT_EQ(I32(), libraryId);
  }
};

TEST(SaveFileFormat, RootIsTheNestedSavedDatasClassWithItsMembersInDeclaredOrder) {
  const std::string bytes = Serialize(TypicalRecord());
  // Each read moves the walker on, so the checks below have to stay in file order and none can be
  // left out.
  ByteWalker w{bytes};
  EXPECT_EQ(w.U8(), 0); // stream header: root 1, no header object, version 1.0
  EXPECT_EQ(w.I32(), 1);
  EXPECT_EQ(w.I32(), -1);
  EXPECT_EQ(w.I32(), 1);
  EXPECT_EQ(w.I32(), 0);
  EXPECT_EQ(w.U8(), 12); // the game's library
  // The id is taken from the file and handed to ExpectMembers, which checks that the class record
  // points back to this very library.
  const std::int32_t library = w.I32();
  EXPECT_EQ(w.Str(), GAME_LIBRARY);
  EXPECT_EQ(w.U8(), 5); // class with members and types
  // The root's object id, the same 1 that the header names as root.
  EXPECT_EQ(w.I32(), 1);
  EXPECT_EQ(w.Str(), "Quillo.GameDatas+SavedDatas");
  w.ExpectMembers(SavedDatasOnDisk, library);
  EXPECT_EQ(bytes.back(), '\x0b'); // message end
}

TEST(SaveFileFormat, WorldRecordsAreClassRecordsOfTheNestedWorldData) {
  const std::string bytes = Serialize(TypicalRecord());
  // The one full world record: its name followed by its member count (elsewhere the name is followed by the
  // library id, where the pairs declare the type of their value).
  const std::string head = std::string("\x25") + "Quillo.GameDatas+SavedDatas+WorldData" + Int32Bytes(8);
  // A match starts at the name's length byte, 0x25 = 37. Before it come four bytes of object id
  // and, five back, the record's type byte. The ASSERT has to come before that look back, as a
  // failed search gives npos.
  const auto at = bytes.find(head);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes[at - 5], '\x05');
  // Skips the length byte and the 37 characters of the name, which leaves the walker at the member
  // count, where ExpectMembers begins.
  ByteWalker w{bytes, at + 1 + 37};
  w.ExpectMembers(WorldDataOnDisk, 2);
}

TEST(SaveFileFormat, ContainersUseTheRuntimeGenericTypeNames) {
  const std::string bytes = Serialize(TypicalRecord());
  // Looks only for the presence of each name; where the records stand is left to the tests above.
  for (const char* name : {IntListName, IntIntDictionaryName, IntWorldDictionaryName,
                           "System.Collections.Generic.GenericEqualityComparer`1[" INT32_ARG "]",
                           "System.Collections.Generic.KeyValuePair`2[" INT32_ARG "," INT32_ARG "][]",
                           "System.Collections.Generic.KeyValuePair`2[" INT32_ARG
                           ",[Quillo.GameDatas+SavedDatas+WorldData, " GAME_LIBRARY "]][]"})
    EXPECT_NE(bytes.find(name), std::string::npos) << name;
  for (const char* member :
       {"_items", "_size", "_version", "Version", "Comparer", "HashSize", "KeyValuePairs", "key", "value"})
    EXPECT_NE(bytes.find(member), std::string::npos) << member;
}

Record WithEmptyContainers() {
  Record r;
  r.unlockedCharacters.clear();
  r.unlockedBalls.clear();
  r.unlockedWorlds.clear();
  // Present but empty, which is a different value from the absent dictionaries below. Reading back
  // must keep the two apart.
  r.temporaryBallLaunches = std::map<int, int>{};
  r.worldDatas = std::map<int, Record::WorldData>{};
  return r;
}
// Only the dictionaries are made absent. A list has no such state: a null list is among the
// malformed files below.
Record WithAbsentContainers() {
  Record r = TypicalRecord();
  r.temporaryBallLaunches.reset();
  r.worldDatas.reset();
  return r;
}

TEST(SaveFileFormat, EveryMemberReadsBackAsWritten) {
  const struct {
    const char* name;
    Record record;
  } cases[] = {
      {"new record", Record{}},
      {"typical record", TypicalRecord()},
      {"empty lists and dictionaries", WithEmptyContainers()},
      {"dictionaries missing", WithAbsentContainers()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record back;
    back.diamonds = -99; // anything the reader fails to set shows
    std::string error;
    ASSERT_TRUE(Deserialize(Serialize(c.record), back, error)) << error;
    EXPECT_EQ(back, c.record);
  }
}

// --- malformed files ------------------------------------------------------------------------------------

std::vector<RecordMember> LayoutWith(std::function<void(std::vector<RecordMember>&)> change) {
  // Works on a copy, so the layout the game itself uses stays as it is for the other tests.
  std::vector<RecordMember> layout(SavedDatasLayout.begin(), SavedDatasLayout.end());
  change(layout);
  return layout;
}
// Gives the size when the name is not there. The callers index with the result unchecked, so they
// have to ask for a member that exists.
std::size_t IndexOf(const std::vector<RecordMember>& layout, std::string_view name) {
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (layout[i].shape.name == name) return i;
  return layout.size();
}
// Writes the typical record by a changed layout. The file is well formed in itself and differs
// from a real one just in what the layout declares.
std::string SerializedWith(const std::vector<RecordMember>& layout) {
  std::string out;
  Serialize(TypicalRecord(), layout, out);
  return out;
}

struct BadInput {
  const char* name;
  // A function, so that the global table stores only how to make the files. The serializer first
  // runs inside the test, when the globals of other source files are ready.
  std::function<std::vector<std::string>()> files;
  const char* error; // part of the message that says what is wrong
};

std::vector<std::string> One(std::string bytes) { return {std::move(bytes)}; }

// Built on first use and then shared. Callers that change the bytes work on a copy.
const std::string& Typical() {
  static const std::string bytes = Serialize(TypicalRecord());
  return bytes;
}

// Overwrites without changing the length, so the bytes after the patch keep their offsets. In the
// header, byte 0 is the record type, 1 to 4 the root id, 5 to 8 the header id and 9 to 12 the
// major version, so a 2 at offset 9 reads as version 2.0. A failed search passed in as the offset
// makes replace throw.
std::string Patched(std::size_t offset, std::string_view with) {
  std::string b = Typical();
  return b.replace(offset, with.size(), with);
}

// Most rows damage one spot of the typical file, and the message part shows that the reader
// refused it for that reason and not by accident elsewhere. The searched byte patterns come from
// TypicalRecord, so a change of its values can mean new patterns here.
const BadInput BadInputs[] = {
    {"empty file", [] { return One(""); }, "empty"},
    {"truncated at every byte, so at every record boundary",
     [] {
       std::vector<std::string> prefixes;
       // Starts at 1, as the empty file has its own row, and stops one byte short of the whole
       // file, which is valid.
       for (std::size_t n = 1; n < Typical().size(); ++n)
         prefixes.push_back(Typical().substr(0, n));
       return prefixes;
     },
     "needs"},
    {"no stream header", [] { return One(Patched(0, "\x01")); }, "no stream header"},
    {"another format version", [] { return One(Patched(9, Int32Bytes(2))); }, "format version 2.0"},
    {"root of another class",
     [] { return One(Replace(Typical(), "Quillo.GameDatas+SavedDatas", "Quillo.GameDatas+SavedDataz")); },
     "unexpected class 'Quillo.GameDatas+SavedDataz'"},
    {"root named as a runtime class",
     [] { return One(Patched(Typical().find(std::string_view("\x05\x01\x00\x00\x00\x1bQuillo", 11)), "\x04")); },
     "wrong kind of record"},
    {"root object is a list", [] { return One(Patched(1, Int32Bytes(3))); }, "root object is not"},
    {"member of another primitive type",
     [] {
       return One(SerializedWith(LayoutWith([](auto& l) {
         // The replacement takes its value from a member that really is of the declared kind, so
         // the writer produces sound bytes and only the type of coins is wrong for the reader.
         l[IndexOf(l, "coins")] = {{"coins", MemberKind::UInt32}, &Record::lastApplicationLaunchTime};
       })));
     },
     "member 'coins' of 'Quillo.GameDatas+SavedDatas' is not of the type"},
    {"list member holding a dictionary",
     [] {
       return One(SerializedWith(LayoutWith([](auto& l) {
         l[IndexOf(l, "unlockedWorlds")] = {{"unlockedWorlds", MemberKind::IntIntDictionary},
                                            &Record::temporaryBallLaunches};
       })));
     },
     "member 'unlockedWorlds'"},
    {"member count larger than the file",
     [] {
       // The member count directly follows the class name. 0x7fffffff is 2147483647, the number
       // the message has to quote.
       return One(Replace(Typical(), std::string("Quillo.GameDatas+SavedDatas") + Int32Bytes(41),
                          std::string("Quillo.GameDatas+SavedDatas") + Int32Bytes(0x7fffffff)));
     },
     "declares 2147483647 members"},
    {"list storage longer than the file",
     [] {
       // The pattern is the length 50, type code 8 for int and a first item of -20, so the item
       // helps to tell this array from others. Only the length changes.
       return One(Replace(Typical(), Int32Bytes(50) + "\x08" + Int32Bytes(-20),
                          Int32Bytes(0x7fffffff) + "\x08" + Int32Bytes(-20)));
     },
     "array of 32-bit integers needs"},
    {"list size beyond its storage",
     [] { return One(Replace(Typical(), Int32Bytes(50) + Int32Bytes(50), Int32Bytes(51) + Int32Bytes(50))); },
     "claims 51 items"},
    {"pair count larger than the file",
     [] {
       return One(Replace(Typical(), Int32Bytes(1) + Int32Bytes(6) + "\x03",
                          Int32Bytes(1) + Int32Bytes(1'000'000'000) + "\x03"));
     },
     "array of pairs needs"},
    {"dictionary with more keys than values",
     [] {
       // The array holds six pairs. Declaring seven sends the reader on for one that is not there;
       // declaring five, in the next row, leaves the sixth over as a record that nothing accounts
       // for.
       return One(Replace(Typical(), Int32Bytes(1) + Int32Bytes(6) + "\x03", Int32Bytes(1) + Int32Bytes(7) + "\x03"));
     },
     "array of pairs holds"},
    {"dictionary with more values than keys",
     [] {
       return One(Replace(Typical(), Int32Bytes(1) + Int32Bytes(6) + "\x03", Int32Bytes(1) + Int32Bytes(5) + "\x03"));
     },
     "not part of the record"},
    {"pair without its value",
     [] { return One(Replace(Typical(), Int32Bytes(2) + "\x03key\x05value", Int32Bytes(1) + "\x03key\x05value")); },
     "member 'value'"},
    {"dictionary holding a key twice",
     [] { return One(Replace(Typical(), Int32Bytes(4) + Int32Bytes(9), Int32Bytes(3) + Int32Bytes(9))); },
     "holds key 3 twice"},
    {"huge string length",
     [] {
       // The length spelled in seven-bit groups: four times FF gives 28 set bits and 07 adds three
       // more, together 2147483647, the largest that still fits. The escape ends at Q because that
       // is no hex digit; a name starting with A to F would need a split literal.
       return One(
           Replace(Typical(), "\x1bQuillo.GameDatas+SavedDatas", "\xff\xff\xff\xff\x07Quillo.GameDatas+SavedDatas"));
     },
     "class name needs 2147483647 bytes"},
    {"string length beyond 31 bits",
     [] {
       // Here the last group is 7F instead of 07, which sets bits above the 31st, so the length
       // itself is refused before it is compared with the file.
       return One(
           Replace(Typical(), "\x1bQuillo.GameDatas+SavedDatas", "\xff\xff\xff\xff\x7fQuillo.GameDatas+SavedDatas"));
     },
     "string length out of range"},
    {"reference to an object the file does not hold",
     [] { return One(Replace(Typical(), std::string("\x09") + Int32Bytes(3), std::string("\x09") + Int32Bytes(999))); },
     "refers to object 999"},
    {"null list", [] { return One(Replace(Typical(), std::string("\x09") + Int32Bytes(3), "\x0a")); },
     "'unlockedCharacters' is null"},
    {"bytes after the end", [] { return One(Typical() + "x"); }, "after the end"},
    {"larger than any save", [] { return One(Typical() + std::string(Quillo::Save::MaxFileBytes, '\0')); },
     "more than a save ever holds"},
    {"random bytes",
     [] {
       // A fixed seed makes the same files on each run, so a failure reported by file number can
       // be repeated.
       Engine::Random random(20240601);
       std::vector<std::string> files;
       for (int i = 0; i < 300; ++i) {
         // At least one byte long. The header copied over every second file is 17 bytes, one type
         // byte and four 32-bit numbers, and is cut to fit a shorter file so that the length stays
         // as drawn.
         std::string f(static_cast<std::size_t>(random.Range(1, 6000)), '\0');
         for (char& c : f)
           c = static_cast<char>(random.NextU32());
         // Half of them get past the header, to reach the record parser.
         if (i % 2)
           f.replace(0, std::min<std::size_t>(f.size(), 17), Typical().substr(0, std::min<std::size_t>(f.size(), 17)));
         files.push_back(std::move(f));
       }
       return files;
     },
     ""},
};

TEST(SaveFileFormat, MalformedFilesAreRejectedWithAReason) {
  for (const BadInput& bad : BadInputs) {
    SCOPED_TRACE(bad.name);
    const std::vector<std::string> files = bad.files();
    // A row that made no files would otherwise pass without testing anything.
    ASSERT_FALSE(files.empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
      Record record;
      // A value to recognise: the reader must leave the caller's record alone when it fails, even
      // if the damage comes late in the file.
      record.diamonds = 31337;
      std::string error;
      // Fatal, so the first file that gets through ends the test and its number is in the message.
      ASSERT_FALSE(Deserialize(files[i], record, error)) << "file " << i << " of " << files.size();
      EXPECT_NE(error.find(bad.error), std::string::npos) << "file " << i << ": " << error;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(record.diamonds, 31337) << "a rejected file changed the record";
    }
  }
}

TEST(SaveFileFormat, DamagedBytesNeverHarmTheReader) {
  // Single bytes changed anywhere: either rejected, or read as a record that itself writes and reads back.
  Engine::Random random(7);
  const std::string& good = Typical();
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = good;
    // The new byte may happen to equal the old one; the file is then simply valid and goes through
    // the second half of the loop.
    bytes[static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())))] =
        static_cast<char>(random.NextU32());
    Record record;
    std::string error;
    // Rejection is a fine outcome here, whatever the reason given. A changed byte inside a number
    // often leaves a valid file with another value, which is why acceptance is allowed too.
    if (!Deserialize(bytes, record, error)) continue;
    Record again;
    // Whatever the reader accepts has to be a record the writer can express, so it is written out
    // and read again, and the two records must match.
    ASSERT_TRUE(Deserialize(Serialize(record), again, error)) << error;
    EXPECT_EQ(again, record);
  }
}

} // namespace
