/*
 * Encodes records by appending bytes to the caller's string. Nothing already written is patched
 * later, so counts, lengths and ids must be known when their record starts. Each record method
 * puts a type byte first and then its fields in fixed order, with multi-byte numbers all passing
 * through UInt32. The caller chooses the ids and the order of records, and writes member values
 * straight after the class record they belong to.
 */
#include "data/save/NrbfWriter.h"

namespace Quillo::Save {

void NrbfWriter::UInt32(std::uint32_t v) {
  // Shifting fixes the byte order whatever the host's own is: 0x01020304 goes out as 04 03 02 01.
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  m_out.append(b, 4);
}

void NrbfWriter::UInt64(std::uint64_t v) {
  UInt32(static_cast<std::uint32_t>(v));
  UInt32(static_cast<std::uint32_t>(v >> 32));
}

void NrbfWriter::String(std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  // The high bit marks that another group follows: length 300 becomes AC 02. An empty string still
  // needs its single zero byte, hence the test at the end.
  do {
    std::uint8_t group = n & 0x7f;
    n >>= 7;
    Byte(n != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
  } while (n != 0);
  m_out.append(s);
}

void NrbfWriter::Header(std::int32_t rootId) {
  Record(Nrbf::RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(-1); // header id: no header object
  Int32(Nrbf::MajorVersion);
  Int32(Nrbf::MinorVersion);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
  Record(Nrbf::RecordType::BinaryLibrary);
  Int32(libraryId);
  String(name);
}

void NrbfWriter::ClassRecord(const ClassSpec& shape, std::int32_t objectId, std::uint64_t present,
                             std::int32_t libraryId) {
  Record(shape.inGameLibrary ? Nrbf::RecordType::ClassWithMembersAndTypes
                             : Nrbf::RecordType::SystemClassWithMembersAndTypes);
  Int32(objectId);
  String(shape.name);
  std::int32_t count = 0;
  // The count must equal the names and types written below, so each pass tests the same mask. With
  // present = 0b101 and three members, the count is 2 and members 0 and 2 are listed.
  for (std::size_t i = 0; i < shape.members.size(); ++i)
    if (present & (std::uint64_t{1} << i)) ++count;
  Int32(count);
  for (std::size_t i = 0; i < shape.members.size(); ++i)
    if (present & (std::uint64_t{1} << i)) String(shape.members[i].name);
  for (std::size_t i = 0; i < shape.members.size(); ++i)
    if (present & (std::uint64_t{1} << i)) Byte(static_cast<std::uint8_t>(TypeOf(shape.members[i].kind).binary));
  // Extra type details form a separate run after all the type bytes; kinds that need none add
  // nothing here.
  for (std::size_t i = 0; i < shape.members.size(); ++i) {
    if (!(present & (std::uint64_t{1} << i))) continue;
    const MemberType type = TypeOf(shape.members[i].kind);
    switch (type.binary) {
    case Nrbf::BinaryType::Primitive:
    case Nrbf::BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(type.primitive));
      break;
    case Nrbf::BinaryType::SystemClass:
      String(type.className);
      break;
    case Nrbf::BinaryType::Class:
      String(type.className);
      Int32(libraryId);
      break;
    default:
      break;
    }
  }
  if (shape.inGameLibrary) Int32(libraryId);
}

// Reuses the member list of the class record whose object id is metadataId, so the values that
// follow must match that record's members and order.
void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
  Record(Nrbf::RecordType::ClassWithId);
  Int32(objectId);
  Int32(metadataId);
}

void NrbfWriter::Reference(std::int32_t objectId) {
  Record(Nrbf::RecordType::MemberReference);
  Int32(objectId);
}

void NrbfWriter::Null() { Record(Nrbf::RecordType::ObjectNull); }

void NrbfWriter::IntArray(std::int32_t objectId, std::span<const int> values) {
  Record(Nrbf::RecordType::ArraySinglePrimitive);
  Int32(objectId);
  Int32(static_cast<std::int32_t>(values.size()));
  Byte(static_cast<std::uint8_t>(Nrbf::PrimitiveType::Int32));
  for (int v : values)
    Int32(v);
}

void NrbfWriter::ClassArray(std::int32_t objectId, std::int32_t length, std::string_view elementClass) {
  Record(Nrbf::RecordType::BinaryArray);
  Int32(objectId);
  Byte(static_cast<std::uint8_t>(Nrbf::BinaryArrayType::Single));
  Int32(1); // rank
  Int32(length);
  Byte(static_cast<std::uint8_t>(Nrbf::BinaryType::SystemClass));
  String(elementClass);
}

void NrbfWriter::End() { Record(Nrbf::RecordType::MessageEnd); }

} // namespace Quillo::Save
