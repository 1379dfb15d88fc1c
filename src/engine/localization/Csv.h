#pragma once
// Comma-separated tables as spreadsheets write them: a field in double quotes may hold commas, line breaks and
// doubled quotes (""); records end with CRLF or LF; a UTF-8 byte-order mark at the start is skipped.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Csv {

using Row = std::vector<std::string>;

struct Table {
  std::vector<Row> rows;
  // Empty when the whole text was read; otherwise what went wrong and on which line (rows before it are kept).
  std::string error;
};

Table Parse(std::string_view text);

} // namespace Engine::Csv
