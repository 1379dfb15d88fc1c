#pragma once
// What reading "product.sav" shares between its two passes (SaveFileReader.cpp reads the records into flat
// tables, SaveFileRecord.cpp builds the game's record from them). Only those two files include it.
#include "data/save/SaveFileFormat.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillo::Save::Reading {

class FormatError final : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class ValueTag : std::uint8_t { Absent, Null, Primitive, Reference, Node };
struct Value {
  ValueTag tag = ValueTag::Absent;
  std::uint64_t bits = 0; // the primitive, the referenced object id, or the index of an inline node
};

enum class NodeKind : std::uint8_t { Object, IntArray, PairArray };
struct Node {
  NodeKind kind;
  const ClassSpec* shape;     // the object's class; for a pair array, its element class
  std::uint32_t layout;       // objects: index into m_layouts, how the file lays out the members
  std::uint32_t begin, count; // into m_values (objects), m_ints or m_elements (arrays)
};

// The objects of a file as the first pass read them: every value of every object in the game's order of its
// members, and the arrays' contents.
struct Tables {
  std::int32_t m_rootId = 0;
  std::unordered_map<std::int32_t, std::uint32_t> m_ids;
  std::vector<Node> m_nodes;
  std::vector<Value> m_values;
  std::vector<std::int32_t> m_ints;
  std::vector<std::uint32_t> m_elements;
  std::vector<std::int32_t> m_skippedReferences; // ids that members the game does not know refer to

  const Node* FindById(std::int32_t id) const {
    const auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : &m_nodes[it->second];
  }
};

// A name from the file, fit for a log line.
std::string Printable(std::string_view s);
// What a record type is called in an error message.
const char* RecordName(std::uint8_t type);
// A type name with the library names taken out of its generic arguments (empty for one nested beyond reason).
std::string CanonicalTypeName(std::string_view name);
// The canonical names of the classes the game knows, in the order of Classes.
const std::vector<std::string>& CanonicalClassNames();
// Whether a class name from the file names one of ours, whatever library and version it is filed under.
bool SameType(std::string_view fileName, std::string_view ours);

// The first pass: throws FormatError for a file that is not a save the game can read.
Tables ParseTables(std::string_view bytes);
// The second pass: follows the references from the root; throws FormatError for a record that does not hold.
GameDatas::SavedDatas BuildRecord(Tables tables);

} // namespace Quillo::Save::Reading
