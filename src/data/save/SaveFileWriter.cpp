// Lays the save record out as the .NET serialiser does: the root record, then every object it refers to in
// the order first referred to (lists, dictionaries, their storage, the shared key comparer, the pairs, the
// world records). A class's member names and types are written once; later instances point back at them.
#include "data/save/NrbfWriter.h"
#include "data/save/SaveFileFormat.h"

#include <cassert>
#include <vector>

namespace Quillo::Save {
namespace {

// Ids 1 and 2 are taken by the root and the library, so the first queued object gets 3.
constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t FirstObjectId = 3;

// Sets the lowest n bits, so n = 4 gives 0b1111. Shifting a 64-bit value by 64 is undefined, hence
// the separate case for 64 and above.
constexpr std::uint64_t AllMembers(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The hash table sizes the runtime grows its dictionaries through; it reads back any size at least the count.
std::int32_t HashSizeFor(std::size_t count) {
  // Must stay in ascending order, because the loop returns the first entry that is large enough: a
  // count of 8 gives 11. Above 5839 the count itself is returned.
  static constexpr std::int32_t Primes[] = {3,   7,    11,   17,   23,   29,   37,   47,   59,   71,   89,
                                            107, 131,  163,  197,  239,  293,  353,  431,  521,  631,  761,
                                            919, 1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839};
  for (std::int32_t p : Primes)
    if (static_cast<std::size_t>(p) >= count) return p;
  return static_cast<std::int32_t>(count);
}

class RecordWriter final {
public:
  explicit RecordWriter(std::string& out) : m_w(out) {}

  // Writes the root's members in layout order, then drains the queue they filled. One writer
  // serves one record: ids, queue and metadata are not reset here.
  void Write(const Record& record, std::span<const RecordMember> layout) {
    assert(layout.size() <= MaxMembers);
    m_rootSpecs.clear();
    for (const RecordMember& m : layout)
      m_rootSpecs.push_back(m.shape);
    const ClassSpec root{ClassKind::SavedDatas, Names::SavedDatas, true, m_rootSpecs};

    m_w.Header(RootId);
    m_w.Library(LibraryId, Names::Library);
    m_w.ClassRecord(root, RootId, AllMembers(layout.size()), LibraryId);
    for (const RecordMember& m : layout)
      WriteRootValue(record, m.field);

    // Breadth first, in the order the objects were first referred to.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
      // Copied, and the loop runs by index, because the calls below append to m_queue and may move
      // its storage.
      const Pending p = m_queue[i];
      switch (p.kind) {
      case Pending::List:
        WriteList(p.id, *static_cast<const std::vector<int>*>(p.data));
        break;
      case Pending::Ints:
        m_w.IntArray(p.id, *static_cast<const std::vector<int>*>(p.data));
        break;
      case Pending::IntDictionary:
        WriteDictionary(ClassKind::IntIntDictionary, p.id, *static_cast<const std::map<int, int>*>(p.data),
                        Pending::IntPairs);
        break;
      case Pending::WorldDictionary:
        WriteDictionary(ClassKind::IntWorldDictionary, p.id, *static_cast<const std::map<int, WorldRecord>*>(p.data),
                        Pending::WorldPairs);
        break;
      case Pending::Comparer:
        // No members are present and only one comparer is ever queued, so this skips the lookup in
        // ClassHeader.
        m_w.ClassRecord(SpecOf(ClassKind::IntComparer), p.id, 0, LibraryId);
        break;
      case Pending::IntPairs:
        WriteIntPairs(p.id, *static_cast<const std::map<int, int>*>(p.data));
        break;
      case Pending::WorldPairs:
        WriteWorldPairs(p.id, *static_cast<const std::map<int, WorldRecord>*>(p.data));
        break;
      case Pending::World:
        WriteWorld(p.id, *static_cast<const WorldRecord*>(p.data));
        break;
      }
    }
    m_w.End();
  }

private:
  struct Pending {
    // The kind decides what data is cast back to, so the two must agree. List and Ints both point
    // at the same vector: one writes the list object, the other its elements.
    enum Kind { List, Ints, IntDictionary, WorldDictionary, Comparer, IntPairs, WorldPairs, World } kind;
    std::int32_t id;
    // Borrowed from the record being saved, which must stay alive and unchanged until Write
    // returns. Null for the comparer.
    const void* data;
  };
  struct Metadata {
    ClassKind kind;
    std::uint64_t present;
    std::int32_t id;
  };

  // The id is given out when the reference is written, before the object itself, so a parent can
  // point forward to something still in the queue.
  std::int32_t Enqueue(Pending::Kind kind, const void* data) {
    const std::int32_t id = m_nextId++;
    m_queue.push_back({kind, id, data});
    return id;
  }

  // The first instance of a class shape carries its member list; later ones refer back to it.
  void ClassHeader(ClassKind kind, std::int32_t id, std::uint64_t present) {
    // Both kind and mask must match. An empty and a filled dictionary list different members, so
    // each form gets a full class record of its own.
    for (const Metadata& m : m_metadata) {
      if (m.kind == kind && m.present == present) {
        m_w.ClassWithId(id, m.id);
        return;
      }
    }
    const ClassSpec& shape = SpecOf(kind);
    m_w.ClassRecord(shape, id, present, LibraryId);
    m_metadata.push_back({kind, present, id});
  }

  // The value is bound by reference because its address goes into the queue. A vector is written
  // as a reference even when empty, while an unset optional map becomes null and a set but empty
  // one still becomes an object. The last else takes any type not named above as an optional world
  // map, so a new field type needs its own branch.
  void WriteRootValue(const Record& record, const RecordField& field) {
    std::visit(
        [&](auto member) {
          const auto& value = record.*member;
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, bool>) {
            m_w.Byte(value ? 1 : 0);
          } else if constexpr (std::is_same_v<T, int>) {
            m_w.Int32(value);
          } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            m_w.UInt32(value);
          } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            m_w.Reference(Enqueue(Pending::List, &value));
          } else if constexpr (std::is_same_v<T, std::optional<std::map<int, int>>>) {
            if (value)
              m_w.Reference(Enqueue(Pending::IntDictionary, &*value));
            else
              m_w.Null();
          } else {
            if (value)
              m_w.Reference(Enqueue(Pending::WorldDictionary, &*value));
            else
              m_w.Null();
          }
        },
        field);
  }

  // The elements go into a separate array object, queued here even for an empty list. That array
  // is exactly as long as the list, with no spare slots.
  void WriteList(std::int32_t id, const std::vector<int>& list) {
    ClassHeader(ClassKind::IntList, id, AllMembers(IntListMembers.size()));
    m_w.Reference(Enqueue(Pending::Ints, &list));
    const auto size = static_cast<std::int32_t>(list.size());
    m_w.Int32(size);
    m_w.Int32(size); // _version: how many changes the list has seen; only ever compared within one run
  }

  // Zero means not queued yet, which cannot clash with a real id since those start at 3. The first
  // dictionary queues the comparer and later ones reuse its id.
  std::int32_t ComparerId() {
    if (m_comparerId == 0) m_comparerId = Enqueue(Pending::Comparer, nullptr);
    return m_comparerId;
  }

  template <typename Map> void WriteDictionary(ClassKind kind, std::int32_t id, const Map& map, Pending::Kind pairs) {
    // A dictionary that holds nothing is written without its pairs, as the runtime writes a new one.
    const bool hasPairs = !map.empty();
    // Bit 3 stands for the pairs and is dropped when there are none. The values below must follow
    // in mask order: a map of 8 entries writes 8, the comparer, 11 and the pairs, while an empty
    // one writes 0, the comparer and 0.
    ClassHeader(kind, id, hasPairs ? 0b1111 : 0b0111);
    m_w.Int32(static_cast<std::int32_t>(map.size())); // Version
    m_w.Reference(ComparerId());
    m_w.Int32(hasPairs ? HashSizeFor(map.size()) : 0);
    if (hasPairs) m_w.Reference(Enqueue(pairs, &map));
  }

  void WriteIntPairs(std::int32_t id, const std::map<int, int>& map) {
    m_w.ClassArray(id, static_cast<std::int32_t>(map.size()), Names::IntIntPair);
    for (const auto& [key, value] : map) {
      // In-place pairs draw on the same counter as queued objects, but negated. If m_nextId is 9,
      // the pair becomes -9 and the next object 10, so no number is used twice. Later pairs refer
      // back to the first pair's negative id.
      ClassHeader(ClassKind::IntIntPair, -(m_nextId++), 0b11); // pairs are values: written in place
      m_w.Int32(key);
      m_w.Int32(value);
    }
  }

  void WriteWorldPairs(std::int32_t id, const std::map<int, WorldRecord>& map) {
    m_w.ClassArray(id, static_cast<std::int32_t>(map.size()), Names::IntWorldPair);
    for (const auto& [key, world] : map) {
      ClassHeader(ClassKind::IntWorldPair, -(m_nextId++), 0b11);
      m_w.Int32(key);
      // Only the key sits inside the pair. The world is queued, so its record comes after the
      // whole array.
      m_w.Reference(Enqueue(Pending::World, &world));
    }
  }

  void WriteWorld(std::int32_t id, const WorldRecord& world) {
    ClassHeader(ClassKind::WorldData, id, AllMembers(WorldDataLayout.size()));
    for (const WorldMember& m : WorldDataLayout) {
      std::visit(
          [&](auto member) {
            // Every field that is not a 64-bit unsigned one goes out as an Int32, so a member of
            // another width needs its own branch.
            if constexpr (std::is_same_v<decltype(member), std::uint64_t WorldRecord::*>)
              m_w.UInt64(world.*member);
            else
              m_w.Int32(world.*member);
          },
          m.field);
    }
  }

  NrbfWriter m_w;
  std::vector<MemberSpec> m_rootSpecs;
  std::vector<Pending> m_queue;
  std::vector<Metadata> m_metadata;
  std::int32_t m_nextId = FirstObjectId;
  std::int32_t m_comparerId = 0;
};

} // namespace

// Replaces whatever out held. A fresh writer per call restarts the ids at 3 and forgets earlier
// class records.
void Serialize(const GameDatas::SavedDatas& record, std::span<const RecordMember> layout, std::string& out) {
  out.clear();
  RecordWriter(out).Write(record, layout);
}

void Serialize(const GameDatas::SavedDatas& record, std::string& out) { Serialize(record, SavedDatasLayout, out); }

std::string Serialize(const GameDatas::SavedDatas& record) {
  std::string out;
  out.reserve(8 * 1024);
  Serialize(record, out);
  return out;
}

} // namespace Quillo::Save
