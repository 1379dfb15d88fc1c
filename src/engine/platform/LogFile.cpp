#include "engine/core/Log.h"

#include "engine/platform/Files.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

// The log's file lives in the data folder, so opening it is the platform's business: the core logger only
// knows the console until this installs the file sink beside it.
namespace Engine::Log {

void Configure(const std::string& filePath, bool quietConsole) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_level(quietConsole ? spdlog::level::warn : spdlog::level::info);
  sinks.push_back(console);
  std::string asideNote;
  if (!filePath.empty() && !Files::IsRegularOrMissing(filePath, &asideNote)) {
    // A pipe or a folder in the log's place would block the start or take no lines: keep it aside.
    const std::string aside = Files::SetAside(filePath);
    asideNote += aside.empty() ? "; it cannot be moved, so no log file is kept" : "; kept as '" + aside + "'";
  }
  if (!filePath.empty() && Files::IsRegularOrMissing(filePath)) {
    try {
      // 1 MiB a file, three files kept: enough to diagnose a session without filling a phone.
      auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(filePath, 1024 * 1024, 3);
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      console->log(spdlog::details::log_msg("quillo", spdlog::level::warn,
                                            std::string("[log] cannot open log file: ") + e.what()));
    }
  }
  auto l = std::make_shared<spdlog::logger>("quillo", sinks.begin(), sinks.end());
  l->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
  l->set_level(spdlog::level::debug);
  l->flush_on(spdlog::level::warn);
  Install(l);
  if (!asideNote.empty()) l->warn("[log] {}", asideNote);
}

} // namespace Engine::Log
