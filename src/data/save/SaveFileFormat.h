#pragma once
// Turns the save record into the bytes of "product.sav" and back. The bytes are the .NET binary serialisation
// (MS-NRBF) of the record, laid out as that runtime lays it out, so a .NET program holding the same classes
// (library "QuilloGolf") reads our file and we read its. The reader takes nothing on trust: every length and
// count is checked against the bytes left before anything is allocated from it, only the classes and members
// of SaveFileSchema.h are accepted, and anything else is an error with a message saying where and why.
#include "data/GameDatas.h"
#include "data/save/SaveFileSchema.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Quillo::Save {

// No save file is anywhere near this large; a larger one is not read at all.
inline constexpr std::size_t MaxFileBytes = 256 * 1024;

std::string Serialize(const GameDatas::SavedDatas& record);
// Into `out` (replaced), reusing its storage.
void Serialize(const GameDatas::SavedDatas& record, std::string& out);
// With the record's members laid out otherwise: members left out, renamed or of other types. Tests use it
// to make the files that earlier or broken writers would have made.
void Serialize(const GameDatas::SavedDatas& record, std::span<const RecordMember> layout, std::string& out);

// Reads one record. On failure returns false, leaves `record` unchanged and says why in `error`.
// Members that older builds did not write come back empty (std::nullopt); GameDatas::Repair fills them in.
bool Deserialize(std::string_view bytes, GameDatas::SavedDatas& record, std::string& error);

} // namespace Quillo::Save
