// The names a save file gives its records and classes, as the reader compares and reports them.
#include "data/save/SaveFileReading.h"

#include <string>
#include <vector>

namespace Quillo::Save::Reading {

using Nrbf::RecordType;

// A name from the file, fit for a log line.
std::string Printable(std::string_view s) {
  constexpr std::size_t Max = 80;
  std::string out;
  for (char c : s.substr(0, Max))
    out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  if (s.size() > Max) out += "...";
  return "'" + out + "'";
}

const char* RecordName(std::uint8_t type) {
  switch (static_cast<RecordType>(type)) {
  case RecordType::SerializedStreamHeader:
    return "stream header";
  case RecordType::ClassWithId:
    return "class-with-id";
  case RecordType::SystemClassWithMembers:
    return "system-class-with-members";
  case RecordType::ClassWithMembers:
    return "class-with-members";
  case RecordType::SystemClassWithMembersAndTypes:
    return "system-class";
  case RecordType::ClassWithMembersAndTypes:
    return "class";
  case RecordType::BinaryObjectString:
    return "string";
  case RecordType::BinaryArray:
    return "array";
  case RecordType::MemberPrimitiveTyped:
    return "boxed primitive";
  case RecordType::MemberReference:
    return "reference";
  case RecordType::ObjectNull:
    return "null";
  case RecordType::MessageEnd:
    return "end";
  case RecordType::BinaryLibrary:
    return "library";
  case RecordType::ObjectNullMultiple256:
  case RecordType::ObjectNullMultiple:
    return "nulls";
  case RecordType::ArraySinglePrimitive:
    return "primitive array";
  case RecordType::ArraySingleObject:
    return "object array";
  case RecordType::ArraySingleString:
    return "string array";
  }
  return "unknown";
}

// A type name with the library names taken out of its generic arguments:
// "List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]" becomes "List`1[[System.Int32]]", so the names of
// another runtime or another build of the game still name the same types. Empty for a name nested beyond
// reason, which then matches nothing.
std::string CanonicalTypeName(std::string_view name) {
  enum class Frame : std::uint8_t { Arguments, QualifiedArgument, Library };
  constexpr std::size_t MaxFrames = 16;
  std::vector<Frame> frames;
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!frames.empty() && frames.back() == Frame::Library) {
      if (c == ']') {
        frames.pop_back(); // the library's own frame
        frames.pop_back(); // the argument it qualified
        out.push_back(']');
      }
      continue;
    }
    if (c == '[') {
      if (i + 1 < name.size() && name[i + 1] == ']') { // an array: "[]"
        out += "[]";
        ++i;
        continue;
      }
      if (frames.size() >= MaxFrames) return {};
      const bool argumentStart = !frames.empty() && frames.back() == Frame::Arguments && !out.empty() &&
                                 (out.back() == '[' || out.back() == ',');
      frames.push_back(argumentStart ? Frame::QualifiedArgument : Frame::Arguments);
      out.push_back('[');
    } else if (c == ']') {
      if (frames.empty()) return {};
      frames.pop_back();
      out.push_back(']');
    } else if (c == ',' && !frames.empty() && frames.back() == Frame::QualifiedArgument) {
      frames.push_back(Frame::Library); // ", mscorlib, Version=..." up to the closing bracket
    } else {
      out.push_back(c);
    }
  }
  return frames.empty() ? out : std::string();
}

// The canonical names of the classes the game knows, in the order of Classes.
const std::vector<std::string>& CanonicalClassNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const ClassSpec& c : Classes)
      v.push_back(CanonicalTypeName(c.name));
    return v;
  }();
  return names;
}

bool SameType(std::string_view fileName, std::string_view ours) {
  if (fileName == ours) return true;
  const std::string canonical = CanonicalTypeName(fileName);
  return !canonical.empty() && canonical == CanonicalTypeName(ours);
}

} // namespace Quillo::Save::Reading
