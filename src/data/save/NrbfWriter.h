#pragma once
// Appends MS-NRBF records to a byte buffer: little-endian numbers, length-prefixed strings and the record
// layouts the save file uses. It knows the format, not the save record (SaveFileWriter.cpp lays that out).
#include "data/save/SaveFileSchema.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Quillo::Save {

class NrbfWriter final {
public:
  explicit NrbfWriter(std::string& out) : m_out(out) {}

  void Byte(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
  void Int32(std::int32_t v) { UInt32(static_cast<std::uint32_t>(v)); }
  void UInt32(std::uint32_t v);
  void UInt64(std::uint64_t v);
  // The length in 7-bit groups, low first, then the UTF-8 bytes.
  void String(std::string_view s);

  void Header(std::int32_t rootId);
  void Library(std::int32_t libraryId, std::string_view name);
  // A class record with its member names and types; `present` has bit i set for each member i written
  // (members that may be absent can be left out). The values follow, written by the caller.
  void ClassRecord(const ClassSpec& shape, std::int32_t objectId, std::uint64_t present, std::int32_t libraryId);
  void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
  void Reference(std::int32_t objectId);
  void Null();
  void IntArray(std::int32_t objectId, std::span<const int> values);
  // A one-dimensional array of class instances; the elements follow, one record each.
  void ClassArray(std::int32_t objectId, std::int32_t length, std::string_view elementClass);
  void End();

private:
  void Record(Nrbf::RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  std::string& m_out;
};

} // namespace Quillo::Save
