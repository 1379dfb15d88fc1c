// Reads "product.sav" in two passes. The first walks the records, accepting only the classes of
// SaveFileSchema.h, checking every length and count against the bytes left before it allocates anything, and
// keeps the values in flat tables. Classes are known by their names whatever library and version the file
// files them under (another build of the game, another runtime), and members by name, as the runtime's own
// reader binds them: a member the game does not know is read past, members may come in any order, and a
// member of the game's own classes that the file lacks keeps its default. The second (SaveFileRecord.cpp) follows the
// references from the root and builds the record, checking that each reference leads to an object of the class that
// belongs there. Nothing named by the file is ever created: a class name is only ever compared with the names we know
// (SaveFileNames.cpp).
#include "data/save/SaveFileReading.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quillo::Save {
namespace {

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;
using namespace Reading;

// Inline records (a pair inside its array, an object written where it is referred to) may nest; the save
// record never nests deeper than this.
constexpr int MaxDepth = 8;

// One member as a class record declares it, in the file's order.
constexpr std::uint8_t UnknownMember = 0xff;
struct MemberInfo {
  std::uint8_t slot = UnknownMember; // index into the class's members, or a member the game does not know
  BinaryType binary = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
};
struct ClassLayout {
  std::vector<MemberInfo> members;
};

class Reader final : private Tables {
public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  Tables TakeTables() { return std::move(static_cast<Tables&>(*this)); }

  void Parse() {
    if (m_bytes.empty()) Fail("the file is empty");
    if (m_bytes.size() > MaxFileBytes)
      Fail("the file is " + std::to_string(m_bytes.size()) + " bytes, more than a save ever holds");
    if (Byte("stream header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      Fail("no stream header: not a serialised record");
    m_rootId = Int32("root id");
    Int32("header id");
    const std::int32_t major = Int32("major version");
    const std::int32_t minor = Int32("minor version");
    if (major != Nrbf::MajorVersion || minor != Nrbf::MinorVersion)
      Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    for (;;) {
      const std::uint8_t type = Byte("record type");
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        continue;
      }
      if (type == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) { // only ever a member we skip
        SkipString();
        continue;
      }
      ReadObjectRecord(type, 0);
    }
    if (Remaining() != 0) Fail(std::to_string(Remaining()) + " bytes after the end of the record");
  }

private:
  // --- bytes ------------------------------------------------------------------------------------------
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("at byte " + std::to_string(m_pos) + ": " + what);
  }
  [[noreturn]] static void Error(const std::string& what) { throw FormatError(what); }

  std::size_t Remaining() const { return m_bytes.size() - m_pos; }
  void Need(std::size_t n, const char* what) const {
    if (n > Remaining())
      Fail(std::string(what) + " needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) + " left");
  }
  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return static_cast<std::uint8_t>(m_bytes[m_pos++]);
  }
  std::uint32_t UInt32(const char* what) {
    Need(4, what);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::uint32_t{static_cast<std::uint8_t>(m_bytes[m_pos + i])} << (8 * i);
    m_pos += 4;
    return v;
  }
  std::int32_t Int32(const char* what) { return static_cast<std::int32_t>(UInt32(what)); }
  std::uint64_t UInt64(const char* what) {
    const std::uint64_t low = UInt32(what);
    return low | (std::uint64_t{UInt32(what)} << 32);
  }
  // Length in 7-bit groups (at most five, at most 2^31 - 1), then that many bytes, which must all be here.
  std::string_view String(const char* what) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = Byte(what);
      if (i == 4 && b > 0x07) Fail(std::string(what) + ": string length out of range");
      length |= std::uint32_t{b & 0x7fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    Need(length, what);
    const std::string_view s = m_bytes.substr(m_pos, length);
    m_pos += length;
    return s;
  }

  // --- records ----------------------------------------------------------------------------------------
  // Any library: a save written by another build of the game files its classes under its own name and version.
  void ReadLibrary() {
    const std::int32_t id = Int32("library id");
    String("library name");
    if (!m_libraries.insert(id).second) Fail("library " + std::to_string(id) + " declared twice");
  }

  void CheckLibrary(std::int32_t id, std::string_view className) const {
    if (!m_libraries.count(id))
      Fail("class " + Printable(className) + " names undeclared library " + std::to_string(id));
  }

  // An object or array record whose type byte has been read; returns its node.
  std::uint32_t ReadObjectRecord(std::uint8_t type, int depth) {
    if (depth > MaxDepth) Fail("records nested too deeply");
    switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithMembersAndTypes:
      return ReadClass(false, depth);
    case RecordType::SystemClassWithMembersAndTypes:
      return ReadClass(true, depth);
    case RecordType::ClassWithId:
      return ReadClassWithId(depth);
    case RecordType::ArraySinglePrimitive:
      return ReadIntArray();
    case RecordType::BinaryArray:
      return ReadPairArray(depth);
    default:
      Fail(std::string("unexpected ") + RecordName(type) + " record (type " + std::to_string(type) + ")");
    }
  }

  std::uint32_t AddNode(std::int32_t id, Node node) {
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    if (!m_ids.emplace(id, index).second) Fail("object id " + std::to_string(id) + " defined twice");
    m_nodes.push_back(node);
    return index;
  }

  const ClassSpec* FindClass(std::string_view name) const {
    for (const ClassSpec& c : Classes)
      if (c.name == name) return &c;
    const std::string canonical = CanonicalTypeName(name);
    if (canonical.empty()) return nullptr;
    const auto& names = CanonicalClassNames();
    for (std::size_t i = 0; i < Classes.size(); ++i)
      if (names[i] == canonical) return &Classes[i];
    return nullptr;
  }

  std::uint32_t ReadClass(bool system, int depth) {
    const std::int32_t id = Int32("object id");
    const std::string_view name = String("class name");
    const ClassSpec* shape = FindClass(name);
    if (!shape) Fail("unexpected class " + Printable(name));
    if (shape->inGameLibrary == system) Fail("class " + Printable(name) + " in the wrong kind of record");

    // Every member takes at least its name's length byte and its type byte.
    const std::int32_t count = Int32("member count");
    if (count < 0 || static_cast<std::size_t>(count) > Remaining() / 2)
      Fail("class " + Printable(name) + " declares " + std::to_string(count) + " members: their list needs at least " +
           std::to_string(2 * static_cast<std::int64_t>(count)) + " bytes, " + std::to_string(Remaining()) + " left");

    ClassLayout layout;
    layout.members.resize(static_cast<std::size_t>(count));
    std::uint64_t present = 0;
    for (MemberInfo& info : layout.members) {
      const std::string_view member = String("member name");
      for (std::size_t j = 0; j < shape->members.size(); ++j) {
        if (shape->members[j].name != member) continue;
        if (present & (std::uint64_t{1} << j))
          Fail("member " + Printable(member) + " of " + Printable(name) + " declared twice");
        present |= std::uint64_t{1} << j;
        info.slot = static_cast<std::uint8_t>(j);
      }
    }
    // The runtime's containers are read through their members: those cannot be missing. The game's own
    // classes may lack members (an older or newer build wrote them); those keep their defaults.
    for (std::size_t j = 0; j < shape->members.size(); ++j)
      if (!(present & (std::uint64_t{1} << j)) && !shape->members[j].mayBeAbsent && !shape->inGameLibrary)
        Fail("member '" + std::string(shape->members[j].name) + "' of " + Printable(name) + " is missing");

    // Declared types: those of the members we store must be the ones we store.
    for (MemberInfo& info : layout.members) {
      const std::uint8_t binary = Byte("member type");
      if (binary > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        Fail("member type " + std::to_string(binary) + " is not a type");
      info.binary = static_cast<BinaryType>(binary);
      if (info.slot != UnknownMember && info.binary != TypeOf(shape->members[info.slot].kind).binary)
        MemberTypeMismatch(*shape, info.slot);
    }
    for (MemberInfo& info : layout.members) {
      if (info.slot == UnknownMember) {
        ReadUnknownMemberType(info);
        continue;
      }
      const MemberType type = TypeOf(shape->members[info.slot].kind);
      switch (type.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (Byte("member type") != static_cast<std::uint8_t>(type.primitive)) MemberTypeMismatch(*shape, info.slot);
        info.primitive = type.primitive;
        break;
      case BinaryType::SystemClass:
        if (!SameType(String("member class"), type.className)) MemberTypeMismatch(*shape, info.slot);
        break;
      case BinaryType::Class: {
        if (!SameType(String("member class"), type.className)) MemberTypeMismatch(*shape, info.slot);
        CheckLibrary(Int32("member library"), type.className);
        break;
      }
      default:
        MemberTypeMismatch(*shape, info.slot);
      }
    }
    if (!system) CheckLibrary(Int32("library id"), name);

    const auto layoutIndex = static_cast<std::uint32_t>(m_layouts.size());
    m_layouts.push_back(std::move(layout));
    const std::uint32_t node = AddNode(id, {NodeKind::Object, shape, layoutIndex, 0, 0});
    ReadMembers(node, depth);
    return node;
  }

  // The extra type information of a member the game does not know, so that its value can be read past.
  void ReadUnknownMemberType(MemberInfo& info) {
    switch (info.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      info.primitive = static_cast<PrimitiveType>(Byte("member type"));
      break;
    case BinaryType::SystemClass:
      String("member class");
      break;
    case BinaryType::Class: {
      const std::string_view className = String("member class");
      CheckLibrary(Int32("member library"), className);
      break;
    }
    default:
      break;
    }
  }

  [[noreturn]] void MemberTypeMismatch(const ClassSpec& shape, std::size_t member) const {
    Fail("member '" + std::string(shape.members[member].name) + "' of " + Printable(shape.name) +
         " is not of the type the game stores");
  }

  std::uint32_t ReadClassWithId(int depth) {
    const std::int32_t id = Int32("object id");
    const std::int32_t metadataId = Int32("metadata id");
    const Node* metadata = FindById(metadataId);
    if (!metadata || metadata->kind != NodeKind::Object)
      Fail("object " + std::to_string(id) + " borrows the members of unknown object " + std::to_string(metadataId));
    const std::uint32_t node = AddNode(id, {NodeKind::Object, metadata->shape, metadata->layout, 0, 0});
    ReadMembers(node, depth);
    return node;
  }

  void ReadMembers(std::uint32_t node, int depth) {
    const ClassSpec& shape = *m_nodes[node].shape;
    const std::uint32_t layout = m_nodes[node].layout;
    const auto begin = static_cast<std::uint32_t>(m_values.size());
    m_values.resize(begin + shape.members.size());
    m_nodes[node].begin = begin;
    m_nodes[node].count = static_cast<std::uint32_t>(shape.members.size());
    // In the file's order. Inline records below append to m_values and m_layouts: index, never hold a
    // reference across a read.
    const std::size_t declared = m_layouts[layout].members.size();
    for (std::size_t i = 0; i < declared; ++i) {
      const MemberInfo info = m_layouts[layout].members[i];
      if (info.slot == UnknownMember) {
        SkipValue(info, depth);
        continue;
      }
      const MemberKind kind = shape.members[info.slot].kind;
      const Value v = IsPrimitive(kind) ? Value{ValueTag::Primitive, ReadPrimitive(kind)} : ReadValueRecord(depth);
      m_values[begin + info.slot] = v;
    }
  }

  // --- members the game does not know: read past, nothing kept --------------------------------------------
  void SkipPrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      Need(1, "value");
      m_pos += 1;
      return;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      Need(2, "value");
      m_pos += 2;
      return;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      Need(4, "value");
      m_pos += 4;
      return;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      Need(8, "value");
      m_pos += 8;
      return;
    case PrimitiveType::Char: { // one UTF-8 sequence
      const std::uint8_t lead = Byte("character");
      const std::size_t more = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
      Need(more, "character");
      m_pos += more;
      return;
    }
    case PrimitiveType::Decimal:
    case PrimitiveType::String:
      String("value");
      return;
    default:
      Fail("a member of unknown primitive type " + std::to_string(static_cast<int>(type)));
    }
  }

  static std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
    }
  }

  void SkipValue(const MemberInfo& info, int depth) {
    if (info.binary == BinaryType::Primitive) {
      SkipPrimitive(info.primitive);
      return;
    }
    SkipValueRecord(depth);
  }

  // The value of an unknown member that is not a primitive: a null, a reference, a string or an array of
  // primitives. An object of a class the game does not know cannot be read past safely and is refused.
  void SkipValueRecord(int depth) {
    if (depth > MaxDepth) Fail("records nested too deeply");
    for (;;) {
      const std::uint8_t type = Byte("member value");
      switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary:
        ReadLibrary();
        continue;
      case RecordType::MemberReference:
        m_skippedReferences.push_back(Int32("referenced id"));
        return;
      case RecordType::ObjectNull:
        return;
      case RecordType::BinaryObjectString:
        SkipString();
        return;
      case RecordType::ArraySinglePrimitive: {
        Int32("array id");
        const std::int32_t length = Int32("array length");
        const auto element = static_cast<PrimitiveType>(Byte("array element type"));
        const std::size_t size = PrimitiveSize(element);
        if (length < 0) Fail("negative array length");
        if (size == 0)
          Fail("array of primitive type " + std::to_string(static_cast<int>(element)) +
               " in a member the game does not know");
        Need(static_cast<std::size_t>(length) * size, "array");
        m_pos += static_cast<std::size_t>(length) * size;
        return;
      }
      default:
        Fail(std::string("a member the game does not know holds a ") + RecordName(type) +
             " record, which it cannot read past");
      }
    }
  }

  void SkipString() {
    Int32("string id");
    String("string");
  }

  std::uint64_t ReadPrimitive(MemberKind kind) {
    switch (kind) {
    case MemberKind::Boolean:
      return Byte("boolean") != 0 ? 1 : 0;
    case MemberKind::Int32:
    case MemberKind::UInt32:
      return UInt32("32-bit value");
    case MemberKind::UInt64:
      return UInt64("64-bit value");
    default:
      return 0;
    }
  }

  // The value of a member that holds an object: a reference, a null, or the object written in place.
  Value ReadValueRecord(int depth) {
    for (;;) {
      const std::uint8_t type = Byte("member value");
      switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary:
        ReadLibrary();
        continue;
      case RecordType::MemberReference:
        return {ValueTag::Reference, static_cast<std::uint32_t>(Int32("referenced id"))};
      case RecordType::ObjectNull:
        return {ValueTag::Null, 0};
      default:
        return {ValueTag::Node, ReadObjectRecord(type, depth + 1)};
      }
    }
  }

  std::uint32_t ReadIntArray() {
    const std::int32_t id = Int32("array id");
    const std::int32_t length = Int32("array length");
    const std::uint8_t type = Byte("array element type");
    if (type != static_cast<std::uint8_t>(PrimitiveType::Int32))
      Fail("array of primitive type " + std::to_string(type) + ", expected 32-bit integers");
    if (length < 0) Fail("negative array length");
    Need(static_cast<std::size_t>(length) * 4, "array of 32-bit integers");
    const auto begin = static_cast<std::uint32_t>(m_ints.size());
    m_ints.resize(begin + static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i)
      m_ints[begin + i] = Int32("array element");
    return AddNode(id, {NodeKind::IntArray, nullptr, 0, begin, static_cast<std::uint32_t>(length)});
  }

  // The dictionaries' pairs: one-dimensional arrays of the runtime's KeyValuePair, each pair in place.
  std::uint32_t ReadPairArray(int depth) {
    const std::int32_t id = Int32("array id");
    if (Byte("array shape") != static_cast<std::uint8_t>(Nrbf::BinaryArrayType::Single))
      Fail("array is not one-dimensional");
    if (Int32("array rank") != 1) Fail("array rank is not 1");
    const std::int32_t length = Int32("array length");
    if (length < 0) Fail("negative array length");
    if (Byte("array element type") != static_cast<std::uint8_t>(BinaryType::SystemClass))
      Fail("array elements are not pairs");
    const std::string_view element = String("array element class");
    const ClassSpec* shape = nullptr;
    if (SameType(element, Names::IntIntPair)) shape = &SpecOf(ClassKind::IntIntPair);
    if (SameType(element, Names::IntWorldPair)) shape = &SpecOf(ClassKind::IntWorldPair);
    if (!shape) Fail("array of unexpected class " + Printable(element));
    // Every pair takes at least a byte: a length beyond the bytes left is a lie.
    Need(static_cast<std::size_t>(length), "array of pairs");
    const auto begin = static_cast<std::uint32_t>(m_elements.size());
    m_elements.resize(begin + static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
      std::uint8_t type = Byte("array element");
      while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        type = Byte("array element");
      }
      if (type != static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes) &&
          type != static_cast<std::uint8_t>(RecordType::ClassWithId))
        Fail(std::string("array of pairs holds a ") + RecordName(type) + " record");
      const std::uint32_t pair = ReadObjectRecord(type, depth + 1);
      if (m_nodes[pair].shape != shape) Fail("array of " + Printable(shape->name) + " holds another class");
      m_elements[begin + i] = pair;
    }
    return AddNode(id, {NodeKind::PairArray, shape, 0, begin, static_cast<std::uint32_t>(length)});
  }

  std::string_view m_bytes;
  std::size_t m_pos = 0;
  std::unordered_set<std::int32_t> m_libraries;
  std::vector<ClassLayout> m_layouts;
};

static_assert([] {
  for (std::size_t i = 0; i < Classes.size(); ++i)
    if (static_cast<std::size_t>(Classes[i].kind) != i) return false;
  return true;
}());

} // namespace

bool Deserialize(std::string_view bytes, GameDatas::SavedDatas& record, std::string& error) {
  try {
    record = Reading::BuildRecord(Reading::ParseTables(bytes));
    return true;
  } catch (const Reading::FormatError& e) {
    error = e.what();
  } catch (const std::exception& e) { // an allocation refused: no save is that large
    error = std::string("cannot read the record: ") + e.what();
  }
  return false;
}

Reading::Tables Reading::ParseTables(std::string_view bytes) {
  Reader reader(bytes);
  reader.Parse();
  return reader.TakeTables();
}

} // namespace Quillo::Save
