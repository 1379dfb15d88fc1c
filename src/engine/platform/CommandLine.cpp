/*
 * Flags are registered in a list, then Parse walks the arguments from left to right and stores
 * values as it goes. It returns an empty string on success or a message at the first error, and
 * flags handled before that error keep their effect. Destinations are kept by pointer or
 * reference, so they must outlive the parsing.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Engine {

void CommandLine::AddSwitch(const std::string& name, const std::string& help, bool& destination) {
  m_options.push_back({name, "", help, &destination, nullptr});
}

void CommandLine::AddValue(const std::string& name, const std::string& valueName, const std::string& help,
                           Parser parse) {
  m_options.push_back({name, valueName, help, nullptr, std::move(parse)});
}

void CommandLine::AddInt(const std::string& name, const std::string& help, long long& destination, long long min,
                         long long max) {
  // The parser runs after AddInt has returned, so the limits and the name are captured by copy and
  // only the destination by reference.
  AddValue(name, "N", help, [&destination, min, max, name](const std::string& text) -> std::string {
    if (text.empty()) return "--" + name + " needs a whole number";
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number. The check on `end` refuses trailing text such as "12x".
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return "--" + name + " needs a whole number, not '" + text + "'";
    if (v < min || v > max)
      return "--" + name + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " + text;
    destination = v;
    return "";
  });
}

void CommandLine::AddString(const std::string& name, const std::string& valueName, const std::string& help,
                            std::string& destination) {
  AddValue(name, valueName, help, [&destination, name](const std::string& text) -> std::string {
    if (text.empty()) return "--" + name + " needs a value";
    destination = text;
    return "";
  });
}

std::string CommandLine::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  return Parse(args);
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after a help flag, so a later bad argument still returns its error.
      m_help = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) return "unexpected argument '" + arg + "' (flags start with --; see --help)";
    std::string name = arg.substr(2);
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); eq != std::string::npos) {
      // The value is taken before `name` is cut. Only the first '=' splits: "--a=b=c" gives name
      // "a" and value "b=c". "--a=" gives an empty value, which is not the same as having none.
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto it = std::find_if(m_options.begin(), m_options.end(), [&](const Option& o) { return o.name == name; });
    if (it == m_options.end()) return "unknown flag --" + name + " (see --help)";
    // Recorded before the value is checked, so Seen is true even for a flag whose value was
    // refused.
    m_seen.push_back(name);
    if (it->switchDestination) {
      if (inlineValue) return "--" + name + " takes no value";
      *it->switchDestination = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= args.size()) return "--" + name + " needs a value (" + it->valueName + ")";
      // The next argument is taken whatever it starts with, so "-5" works as a value; advancing
      // `i` keeps it from being read as a flag.
      value = args[++i];
    }
    if (std::string err = it->parse(value); !err.empty()) return err;
  }
  return "";
}

bool CommandLine::Seen(const std::string& name) const {
  return std::find(m_seen.begin(), m_seen.end(), name) != m_seen.end();
}

std::string CommandLine::Usage(const std::string& program) const {
  std::string out = "usage: " + program + " [flags]\n\nflags:\n";
  for (const Option& o : m_options) {
    std::string left = "  --" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
    // Help text starts at column 30; a flag too long for that gets two spaces instead.
    if (left.size() < 30)
      left.resize(30, ' ');
    else
      left += "  ";
    out += left + o.help + "\n";
  }
  out += "  --help                      show this help and exit\n";
  return out;
}

} // namespace Engine
