#pragma once
// The save record as lines of "member=value", exactly as the .NET peer (SavePeer.cs) prints a record it read
// and parses a record it is asked to write, so the two sides can be compared line by line.
#include "data/GameDatas.h"

#include <string>

namespace SaveInterop {

std::string ToText(const Quillo::GameDatas::SavedDatas& record);

} // namespace SaveInterop
