#pragma once
// What "product.sav" holds, class by class, as the .NET serialiser lays it out: the save record and its world
// records are classes of the game's own library, and the lists and dictionaries are the runtime's generic
// List<int> and Dictionary<int, T> with the members that runtime gives them. One table drives both the writer
// and the reader, so the two cannot drift apart, and the reader knows every class and member it accepts.
#include "data/GameDatas.h"
#include "data/save/NrbfFormat.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

namespace Quillo::Save {

// The library the record's classes are filed under. A .NET program reading the file needs its assembly to
// carry this name (or a binder that maps it); the name also appears inside the generic dictionary's type name.
#define QUILLO_SAVE_LIBRARY "QuilloGolf, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
#define QUILLO_SAVE_INT32 "[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]"
#define QUILLO_SAVE_WORLD "[Quillo.GameDatas+SavedDatas+WorldData, " QUILLO_SAVE_LIBRARY "]"

namespace Names {
inline constexpr std::string_view Library = QUILLO_SAVE_LIBRARY;
inline constexpr std::string_view SavedDatas = "Quillo.GameDatas+SavedDatas";
inline constexpr std::string_view WorldData = "Quillo.GameDatas+SavedDatas+WorldData";
inline constexpr std::string_view IntList = "System.Collections.Generic.List`1[" QUILLO_SAVE_INT32 "]";
inline constexpr std::string_view IntIntDictionary =
    "System.Collections.Generic.Dictionary`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_INT32 "]";
inline constexpr std::string_view IntWorldDictionary =
    "System.Collections.Generic.Dictionary`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_WORLD "]";
inline constexpr std::string_view IntComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[" QUILLO_SAVE_INT32 "]";
inline constexpr std::string_view IntIntPair =
    "System.Collections.Generic.KeyValuePair`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_INT32 "]";
inline constexpr std::string_view IntWorldPair =
    "System.Collections.Generic.KeyValuePair`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_WORLD "]";
inline constexpr std::string_view IntIntPairArray =
    "System.Collections.Generic.KeyValuePair`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_INT32 "][]";
inline constexpr std::string_view IntWorldPairArray =
    "System.Collections.Generic.KeyValuePair`2[" QUILLO_SAVE_INT32 "," QUILLO_SAVE_WORLD "][]";
} // namespace Names

#undef QUILLO_SAVE_WORLD
#undef QUILLO_SAVE_INT32
#undef QUILLO_SAVE_LIBRARY

// How one member is stored.
enum class MemberKind : std::uint8_t {
  Boolean,
  Int32,
  UInt32,
  UInt64,
  IntList,            // List<int>
  IntIntDictionary,   // Dictionary<int, int>
  IntWorldDictionary, // Dictionary<int, WorldData>
  IntArray,           // int[], the list's storage
  IntComparer,        // the dictionary's key comparer
  IntIntPairArray,    // the dictionary's pairs
  IntWorldPairArray,
  WorldData, // a reference to a world record
};

// A member's type as the class record declares it.
struct MemberType {
  Nrbf::BinaryType binary;
  Nrbf::PrimitiveType primitive = Nrbf::PrimitiveType::None; // Primitive and PrimitiveArray
  std::string_view className = {};                           // SystemClass and Class (of the game's library)
};

constexpr MemberType TypeOf(MemberKind kind) {
  using B = Nrbf::BinaryType;
  using P = Nrbf::PrimitiveType;
  switch (kind) {
  case MemberKind::Boolean:
    return {B::Primitive, P::Boolean};
  case MemberKind::Int32:
    return {B::Primitive, P::Int32};
  case MemberKind::UInt32:
    return {B::Primitive, P::UInt32};
  case MemberKind::UInt64:
    return {B::Primitive, P::UInt64};
  case MemberKind::IntList:
    return {B::SystemClass, P::None, Names::IntList};
  case MemberKind::IntIntDictionary:
    return {B::SystemClass, P::None, Names::IntIntDictionary};
  case MemberKind::IntWorldDictionary:
    return {B::SystemClass, P::None, Names::IntWorldDictionary};
  case MemberKind::IntArray:
    return {B::PrimitiveArray, P::Int32};
  case MemberKind::IntComparer:
    return {B::SystemClass, P::None, Names::IntComparer};
  case MemberKind::IntIntPairArray:
    return {B::SystemClass, P::None, Names::IntIntPairArray};
  case MemberKind::IntWorldPairArray:
    return {B::SystemClass, P::None, Names::IntWorldPairArray};
  case MemberKind::WorldData:
    return {B::Class, P::None, Names::WorldData};
  }
  return {B::Primitive};
}

constexpr bool IsPrimitive(MemberKind kind) { return TypeOf(kind).binary == Nrbf::BinaryType::Primitive; }

struct MemberSpec {
  std::string_view name;
  MemberKind kind = MemberKind::Int32;
  // May be missing from a record written by an older build (the record is repaired after loading).
  bool mayBeAbsent = false;
};

enum class ClassKind : std::uint8_t {
  SavedDatas,
  WorldData,
  IntList,
  IntIntDictionary,
  IntWorldDictionary,
  IntComparer,
  IntIntPair,
  IntWorldPair,
};

struct ClassSpec {
  ClassKind kind;
  std::string_view name;
  bool inGameLibrary; // a class of the game's library; otherwise one of the runtime's own
  std::span<const MemberSpec> members;
};

// --- the save record's members and how they map onto GameDatas::SavedDatas ------------------------------
using Record = GameDatas::SavedDatas;
using WorldRecord = GameDatas::SavedDatas::WorldData;
using RecordField =
    std::variant<bool Record::*, int Record::*, std::uint32_t Record::*, std::vector<int> Record::*,
                 std::optional<std::map<int, int>> Record::*, std::optional<std::map<int, WorldRecord>> Record::*>;
using WorldField = std::variant<std::uint64_t WorldRecord::*, int WorldRecord::*>;

struct RecordMember {
  MemberSpec shape;
  RecordField field;
};
struct WorldMember {
  MemberSpec shape;
  WorldField field;
};

inline constexpr std::array<RecordMember, 41> SavedDatasLayout{{
    {{"lastApplicationLaunchTime", MemberKind::UInt32}, &Record::lastApplicationLaunchTime},
    {{"firstApplicationLaunchTime", MemberKind::UInt32}, &Record::firstApplicationLaunchTime},
    {{"lastApplicationQuitTime", MemberKind::UInt32}, &Record::lastApplicationQuitTime},
    {{"consecutiveDaysLaunches", MemberKind::UInt32}, &Record::consecutiveDaysLaunches},
    {{"lastFreeGiftTime", MemberKind::UInt32}, &Record::lastFreeGiftTime},
    {{"lastDailyGiftTime", MemberKind::UInt32}, &Record::lastDailyGiftTime},
    {{"lastChristmasEventSeenTime", MemberKind::UInt32}, &Record::lastChristmasEventSeenTime},
    {{"firstLaunch", MemberKind::Boolean}, &Record::firstLaunch},
    {{"tutorialDone", MemberKind::Boolean}, &Record::tutorialDone},
    {{"bestScore", MemberKind::Int32}, &Record::bestScore},
    {{"selectedCharacterId", MemberKind::Int32}, &Record::selectedCharacterId},
    {{"isSelectedCharacterPremium", MemberKind::Boolean}, &Record::isSelectedCharacterPremium},
    {{"selectedCharacterType", MemberKind::Int32}, &Record::selectedCharacterType},
    {{"coins", MemberKind::Int32}, &Record::coins},
    {{"diamonds", MemberKind::Int32}, &Record::diamonds},
    {{"strengthLevel", MemberKind::Int32}, &Record::strengthLevel},
    {{"speedLevel", MemberKind::Int32}, &Record::speedLevel},
    {{"bounceLevel", MemberKind::Int32}, &Record::bounceLevel},
    {{"bonusLevel", MemberKind::Int32}, &Record::bonusLevel},
    {{"characterLevel", MemberKind::Int32}, &Record::characterLevel},
    {{"unlockedCharacters", MemberKind::IntList}, &Record::unlockedCharacters},
    {{"unlockedBalls", MemberKind::IntList}, &Record::unlockedBalls},
    {{"unlockedWorlds", MemberKind::IntList}, &Record::unlockedWorlds},
    {{"temporaryBallLaunches", MemberKind::IntIntDictionary, true}, &Record::temporaryBallLaunches},
    {{"selectedWorldId", MemberKind::Int32}, &Record::selectedWorldId},
    {{"selectedBallId", MemberKind::Int32}, &Record::selectedBallId},
    {{"isFirstJackpot", MemberKind::Boolean}, &Record::isFirstJackpot},
    {{"jackpotProgression", MemberKind::Int32}, &Record::jackpotProgression},
    {{"goldenBallCount", MemberKind::Int32}, &Record::goldenBallCount},
    {{"lifetimeShots", MemberKind::Int32}, &Record::lifetimeShots},
    {{"worldDatas", MemberKind::IntWorldDictionary, true}, &Record::worldDatas},
    {{"dayTime", MemberKind::Int32}, &Record::dayTime},
    {{"GDPRConsent", MemberKind::Boolean}, &Record::GDPRConsent},
    {{"alreadyUsedAGoldenBall", MemberKind::Boolean}, &Record::alreadyUsedAGoldenBall},
    {{"rateboxShown", MemberKind::Int32}, &Record::rateboxShown},
    {{"sessionCount", MemberKind::Int32}, &Record::sessionCount},
    {{"isInstagramCharacterUnlocked", MemberKind::Boolean}, &Record::isInstagramCharacterUnlocked},
    {{"isInstagramShown", MemberKind::Boolean}, &Record::isInstagramShown},
    {{"rvCount48sent", MemberKind::Boolean}, &Record::rvCount48sent},
    {{"rvCount72sent", MemberKind::Boolean}, &Record::rvCount72sent},
    {{"lifetimeRewardedShown", MemberKind::UInt32}, &Record::lifetimeRewardedShown},
}};

inline constexpr std::array<WorldMember, 8> WorldDataLayout{{
    {{"coins", MemberKind::UInt64}, &WorldRecord::coins},
    {{"goldMultiplier", MemberKind::Int32}, &WorldRecord::goldMultiplier},
    {{"currentGoal", MemberKind::Int32}, &WorldRecord::currentGoal},
    {{"finishedGoal", MemberKind::Int32}, &WorldRecord::finishedGoal},
    {{"highScore", MemberKind::Int32}, &WorldRecord::highScore},
    {{"strengthLevel", MemberKind::Int32}, &WorldRecord::strengthLevel},
    {{"speedLevel", MemberKind::Int32}, &WorldRecord::speedLevel},
    {{"bounceLevel", MemberKind::Int32}, &WorldRecord::bounceLevel},
}};

// A member's kind must agree with the C++ type it is stored in.
constexpr bool KindFitsField(MemberKind kind, const RecordField& field) {
  switch (field.index()) {
  case 0:
    return kind == MemberKind::Boolean;
  case 1:
    return kind == MemberKind::Int32;
  case 2:
    return kind == MemberKind::UInt32;
  case 3:
    return kind == MemberKind::IntList;
  case 4:
    return kind == MemberKind::IntIntDictionary;
  case 5:
    return kind == MemberKind::IntWorldDictionary;
  }
  return false;
}
constexpr bool KindFitsField(MemberKind kind, const WorldField& field) {
  return field.index() == 0 ? kind == MemberKind::UInt64 : kind == MemberKind::Int32;
}

template <typename Layout> constexpr auto SpecsOf(const Layout& layout) {
  std::array<MemberSpec, std::tuple_size_v<Layout>> specs{};
  for (std::size_t i = 0; i < layout.size(); ++i)
    specs[i] = layout[i].shape;
  return specs;
}
template <typename Layout> constexpr bool LayoutIsConsistent(const Layout& layout) {
  for (const auto& m : layout)
    if (!KindFitsField(m.shape.kind, m.field)) return false;
  return true;
}
static_assert(LayoutIsConsistent(SavedDatasLayout));
static_assert(LayoutIsConsistent(WorldDataLayout));

inline constexpr auto SavedDatasMembers = SpecsOf(SavedDatasLayout);
inline constexpr auto WorldDataMembers = SpecsOf(WorldDataLayout);

// --- the runtime's generic containers, with the members it serialises them with ---------------------------
inline constexpr std::array<MemberSpec, 3> IntListMembers{{
    {"_items", MemberKind::IntArray},
    {"_size", MemberKind::Int32},
    {"_version", MemberKind::Int32},
}};
// The runtime leaves "KeyValuePairs" out of a dictionary that has never held anything.
inline constexpr std::array<MemberSpec, 4> IntIntDictionaryMembers{{
    {"Version", MemberKind::Int32},
    {"Comparer", MemberKind::IntComparer},
    {"HashSize", MemberKind::Int32},
    {"KeyValuePairs", MemberKind::IntIntPairArray, true},
}};
inline constexpr std::array<MemberSpec, 4> IntWorldDictionaryMembers{{
    {"Version", MemberKind::Int32},
    {"Comparer", MemberKind::IntComparer},
    {"HashSize", MemberKind::Int32},
    {"KeyValuePairs", MemberKind::IntWorldPairArray, true},
}};
inline constexpr std::array<MemberSpec, 2> IntIntPairMembers{{
    {"key", MemberKind::Int32},
    {"value", MemberKind::Int32},
}};
inline constexpr std::array<MemberSpec, 2> IntWorldPairMembers{{
    {"key", MemberKind::Int32},
    {"value", MemberKind::WorldData},
}};

inline constexpr std::array<ClassSpec, 8> Classes{{
    {ClassKind::SavedDatas, Names::SavedDatas, true, SavedDatasMembers},
    {ClassKind::WorldData, Names::WorldData, true, WorldDataMembers},
    {ClassKind::IntList, Names::IntList, false, IntListMembers},
    {ClassKind::IntIntDictionary, Names::IntIntDictionary, false, IntIntDictionaryMembers},
    {ClassKind::IntWorldDictionary, Names::IntWorldDictionary, false, IntWorldDictionaryMembers},
    {ClassKind::IntComparer, Names::IntComparer, false, {}},
    {ClassKind::IntIntPair, Names::IntIntPair, false, IntIntPairMembers},
    {ClassKind::IntWorldPair, Names::IntWorldPair, false, IntWorldPairMembers},
}};

constexpr const ClassSpec& SpecOf(ClassKind kind) { return Classes[static_cast<std::size_t>(kind)]; }

// The class record's member count is at most this: the record's members fit one 64-bit presence mask.
inline constexpr std::size_t MaxMembers = 64;
static_assert(SavedDatasMembers.size() <= MaxMembers);

} // namespace Quillo::Save
