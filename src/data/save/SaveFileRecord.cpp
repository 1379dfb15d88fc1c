// The second pass of reading "product.sav": from the root object, every member the game keeps is followed and
// checked (a reference must lead to an object of the class that belongs there) and the record is built. Every
// object of the file must be reached: a stray one is what is left when a count was cut short.
#include "data/save/SaveFileReading.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Quillo::Save::Reading {
namespace {

class Builder final : private Tables {
public:
  explicit Builder(Tables tables) : Tables(std::move(tables)) {}

  GameDatas::SavedDatas Build() {
    const Node* root = FindById(m_rootId);
    if (!root || root->kind != NodeKind::Object || root->shape->kind != ClassKind::SavedDatas)
      Error("the root object is not a " + std::string(Names::SavedDatas));
    m_reached.assign(m_nodes.size(), false);
    m_reached[static_cast<std::size_t>(root - m_nodes.data())] = true;
    GameDatas::SavedDatas record;
    for (std::size_t i = 0; i < SavedDatasLayout.size(); ++i) {
      const RecordMember& member = SavedDatasLayout[i];
      const Value v = m_values[root->begin + i];
      // A member the file lacks keeps the new record's default; a missing dictionary is left for the repair.
      if (v.tag == ValueTag::Absent && !member.shape.mayBeAbsent) continue;
      std::visit([&](auto field) { Assign(record.*field, v, member.shape.name); }, member.field);
    }
    // What members the game does not know refer to belongs to the record too, though nothing of it is kept.
    for (const std::int32_t id : m_skippedReferences)
      if (const Node* node = FindById(id)) ReachAll(*node);
    // Every object must belong to the record: a stray one is what is left when a count was cut short.
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
      if (!m_reached[i]) Error("the file holds an object that is not part of the record");
    return record;
  }

private:
  [[noreturn]] static void Error(const std::string& what) { throw FormatError(what); }

  // The node a member leads to, or null for a null member.
  const Node* Follow(const Value& v, std::string_view member) const {
    if (v.tag == ValueTag::Null || v.tag == ValueTag::Absent) return nullptr;
    const Node* node = nullptr;
    if (v.tag == ValueTag::Node) {
      node = &m_nodes[v.bits];
    } else {
      const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
      node = FindById(id);
      if (!node)
        Error("'" + std::string(member) + "' refers to object " + std::to_string(id) +
              ", which the file does not hold");
    }
    Reach(*node);
    return node;
  }
  const Node* FollowObject(const Value& v, ClassKind kind, std::string_view member) const {
    const Node* node = Follow(v, member);
    if (node && (node->kind != NodeKind::Object || node->shape->kind != kind))
      Error("'" + std::string(member) + "' holds something other than a " + std::string(SpecOf(kind).name));
    return node;
  }
  const Value& MemberValue(const Node& node, std::size_t member) const { return m_values[node.begin + member]; }
  void Reach(const Node& node) const { m_reached[static_cast<std::size_t>(&node - m_nodes.data())] = true; }
  // Marks `from` and everything it leads to, without a deep stack (the file chooses the graph's shape).
  void ReachAll(const Node& from) const {
    std::vector<const Node*> pending{&from};
    while (!pending.empty()) {
      const Node* node = pending.back();
      pending.pop_back();
      const std::size_t index = static_cast<std::size_t>(node - m_nodes.data());
      if (m_reached[index]) continue;
      m_reached[index] = true;
      if (node->kind == NodeKind::PairArray) {
        for (std::uint32_t i = 0; i < node->count; ++i)
          pending.push_back(&m_nodes[m_elements[node->begin + i]]);
      } else if (node->kind == NodeKind::Object) {
        for (std::uint32_t i = 0; i < node->count; ++i) {
          const Value& v = m_values[node->begin + i];
          if (v.tag == ValueTag::Node)
            pending.push_back(&m_nodes[v.bits]);
          else if (v.tag == ValueTag::Reference)
            if (const Node* target = FindById(static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits))))
              pending.push_back(target);
        }
      }
    }
  }

  static void Assign(bool& out, const Value& v, std::string_view) { out = v.bits != 0; }
  static void Assign(int& out, const Value& v, std::string_view) {
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
  }
  static void Assign(std::uint32_t& out, const Value& v, std::string_view) { out = static_cast<std::uint32_t>(v.bits); }

  void Assign(std::vector<int>& out, const Value& v, std::string_view member) const {
    const Node* list = FollowObject(v, ClassKind::IntList, member);
    if (!list) Error("'" + std::string(member) + "' is null");
    const Node* items = Follow(MemberValue(*list, 0), member);
    if (!items || items->kind != NodeKind::IntArray) Error("'" + std::string(member) + "' has no array of integers");
    const auto size = static_cast<std::int32_t>(static_cast<std::uint32_t>(MemberValue(*list, 1).bits));
    if (size < 0 || static_cast<std::uint32_t>(size) > items->count)
      Error("'" + std::string(member) + "' claims " + std::to_string(size) + " items in an array of " +
            std::to_string(items->count));
    out.assign(m_ints.begin() + items->begin, m_ints.begin() + items->begin + size);
  }

  // The pairs of a dictionary, or null when it holds none. The hash size and the pairs must agree, as the
  // runtime itself requires when it rebuilds the dictionary.
  const Node* DictionaryPairs(const Value& v, ClassKind kind, ClassKind pairKind, std::string_view member) const {
    const Node* dictionary = FollowObject(v, kind, member);
    const std::string name(member);
    if (!FollowObject(MemberValue(*dictionary, 1), ClassKind::IntComparer, member))
      Error("'" + name + "' has no comparer");
    const auto hashSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(MemberValue(*dictionary, 2).bits));
    if (hashSize < 0) Error("'" + name + "' has a negative hash size");
    const Node* pairs = Follow(MemberValue(*dictionary, 3), member);
    if (pairs && (pairs->kind != NodeKind::PairArray || pairs->shape->kind != pairKind))
      Error("'" + name + "' holds pairs of another type");
    if (hashSize == 0 && pairs && pairs->count > 0)
      Error("'" + name + "' holds " + std::to_string(pairs->count) + " pairs but no hash table");
    if (hashSize != 0 && !pairs) Error("'" + name + "' has a hash table but no pairs");
    return pairs;
  }

  void Assign(std::optional<std::map<int, int>>& out, const Value& v, std::string_view member) const {
    if (v.tag == ValueTag::Absent || v.tag == ValueTag::Null) {
      out.reset();
      return;
    }
    const Node* pairs = DictionaryPairs(v, ClassKind::IntIntDictionary, ClassKind::IntIntPair, member);
    std::map<int, int> map;
    for (std::uint32_t i = 0; pairs && i < pairs->count; ++i) {
      const Node& pair = m_nodes[m_elements[pairs->begin + i]];
      Reach(pair);
      int key = 0, value = 0;
      Assign(key, MemberValue(pair, 0), member);
      Assign(value, MemberValue(pair, 1), member);
      if (!map.emplace(key, value).second)
        Error("'" + std::string(member) + "' holds key " + std::to_string(key) + " twice");
    }
    out = std::move(map);
  }

  void Assign(std::optional<std::map<int, WorldRecord>>& out, const Value& v, std::string_view member) const {
    if (v.tag == ValueTag::Absent || v.tag == ValueTag::Null) {
      out.reset();
      return;
    }
    const Node* pairs = DictionaryPairs(v, ClassKind::IntWorldDictionary, ClassKind::IntWorldPair, member);
    std::map<int, WorldRecord> map;
    for (std::uint32_t i = 0; pairs && i < pairs->count; ++i) {
      const Node& pair = m_nodes[m_elements[pairs->begin + i]];
      Reach(pair);
      int key = 0;
      Assign(key, MemberValue(pair, 0), member);
      const Node* world = FollowObject(MemberValue(pair, 1), ClassKind::WorldData, member);
      if (!world) Error("'" + std::string(member) + "' holds no record for world " + std::to_string(key));
      WorldRecord record;
      for (std::size_t m = 0; m < WorldDataLayout.size(); ++m) {
        if (MemberValue(*world, m).tag == ValueTag::Absent) continue; // keeps the new world's default
        const std::uint64_t bits = MemberValue(*world, m).bits;
        std::visit(
            [&](auto field) {
              if constexpr (std::is_same_v<decltype(field), std::uint64_t WorldRecord::*>)
                record.*field = bits;
              else
                record.*field = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
            },
            WorldDataLayout[m].field);
      }
      if (!map.emplace(key, record).second)
        Error("'" + std::string(member) + "' holds world " + std::to_string(key) + " twice");
    }
    out = std::move(map);
  }

  mutable std::vector<bool> m_reached; // filled while the record is built
};

} // namespace

GameDatas::SavedDatas BuildRecord(Tables tables) { return Builder(std::move(tables)).Build(); }

} // namespace Quillo::Save::Reading
