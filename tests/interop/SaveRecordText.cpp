/*
 * Prints a save record by walking the schema's member table, so the order of the lines is the
 * order of SavedDatasLayout. A visit on each entry's member pointer recovers the field's type, and
 * the Text overloads turn the value into text. The map of worlds takes its own path: first a line
 * with its ids, then one line for each world and member of WorldDataLayout.
 */
#include "interop/SaveRecordText.h"

#include "data/save/SaveFileSchema.h"

#include <sstream>

namespace SaveInterop {
namespace {

using Quillo::Save::SavedDatasLayout;
using Quillo::Save::WorldDataLayout;
using Record = Quillo::GameDatas::SavedDatas;

// Being no template, this wins for bool; std::to_string would print 1 or 0.
std::string Text(bool v) { return v ? "true" : "false"; }
template <typename N> std::string Text(N v) { return std::to_string(v); }
std::string Text(const std::vector<int>& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size(); ++i)
    s += (i ? "," : "") + std::to_string(list[i]);
  return s;
}
std::string Text(const std::optional<std::map<int, int>>& map) {
  // An absent map prints "null" and an empty one prints nothing, so the two stay distinct.
  if (!map) return "null";
  std::string s;
  for (const auto& [k, v] : *map)
    s += (s.empty() ? "" : ",") + std::to_string(k) + ":" + std::to_string(v);
  return s;
}

} // namespace

std::string ToText(const Record& record) {
  std::ostringstream out;
  for (const auto& member : SavedDatasLayout) {
    std::visit(
        [&](auto field) {
          const auto& value = record.*field;
          using T = std::decay_t<decltype(value)>;
          // This must be if constexpr: no Text overload compiles for this map. Worlds 1 and 3 give
          // "=1,3", then the lines of worldDatas[1] and those of worldDatas[3].
          if constexpr (std::is_same_v<T, std::optional<std::map<int, Record::WorldData>>>) {
            if (!value) {
              out << member.shape.name << "=null\n";
              return;
            }
            std::string keys;
            for (const auto& [id, world] : *value)
              keys += (keys.empty() ? "" : ",") + std::to_string(id);
            out << member.shape.name << "=" << keys << "\n";
            for (const auto& [id, world] : *value)
              for (const auto& wm : WorldDataLayout)
                std::visit(
                    [&](auto wf) {
                      out << "worldDatas[" << id << "]." << wm.shape.name << "=" << Text(world.*wf) << "\n";
                    },
                    wm.field);
          } else {
            out << member.shape.name << "=" << Text(value) << "\n";
          }
        },
        member.field);
  }
  return out.str();
}

} // namespace SaveInterop
