#pragma once
// A small declarative flag parser: "--name value" or "--name=value", and switches without a value.
// Unknown flags and bad values are errors with a message a person can act on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class CommandLine final {
public:
  // `parse` turns the text into the destination and returns an error message, or "" when it is fine.
  using Parser = std::function<std::string(const std::string&)>;

  void AddSwitch(const std::string& name, const std::string& help, bool& destination);
  void AddValue(const std::string& name, const std::string& valueName, const std::string& help, Parser parse);
  void AddInt(const std::string& name, const std::string& help, long long& destination, long long min, long long max);
  void AddString(const std::string& name, const std::string& valueName, const std::string& help,
                 std::string& destination);

  // Returns "" on success, else the error message. "--help" sets helpRequested.
  std::string Parse(int argc, char** argv);
  std::string Parse(const std::vector<std::string>& args);
  bool helpRequested() const { return m_help; }
  std::string Usage(const std::string& program) const;
  // Names of flags seen on the command line, in order.
  const std::vector<std::string>& seen() const { return m_seen; }
  bool Seen(const std::string& name) const;

private:
  struct Option {
    std::string name, valueName, help;
    bool* switchDestination = nullptr;
    Parser parse;
  };
  std::vector<Option> m_options;
  std::vector<std::string> m_seen;
  bool m_help = false;
};

} // namespace Engine
