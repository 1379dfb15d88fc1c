#include "engine/localization/Csv.h"

namespace Engine::Csv {

Table Parse(std::string_view text) {
  Table table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  Row row;
  std::string field;
  bool quoted = false;    // inside a quoted field
  bool wasQuoted = false; // the current field began with a quote
  bool rowHasContent = false;
  int line = 1, quoteLine = 1;

  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    // A blank line is no record.
    if (rowHasContent || row.size() > 1 || !row.front().empty()) table.rows.push_back(std::move(row));
    row.clear();
    rowHasContent = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    switch (c) {
    case '"':
      if (field.empty() && !wasQuoted) {
        quoted = wasQuoted = rowHasContent = true;
        quoteLine = line;
      } else {
        field += c; // a stray quote inside a bare field is kept as written
      }
      break;
    case ',':
      rowHasContent = true;
      endField();
      break;
    case '\r':
      if (i + 1 < text.size() && text[i + 1] == '\n') break; // the LF ends the record
      field += c;
      break;
    case '\n':
      endRow();
      ++line;
      break;
    default:
      field += c;
      rowHasContent = true;
    }
  }
  if (quoted) {
    table.error = "a quoted field opened on line " + std::to_string(quoteLine) + " is never closed";
    return table; // the unfinished record is dropped
  }
  if (rowHasContent || !field.empty()) endRow();
  return table;
}

} // namespace Engine::Csv
