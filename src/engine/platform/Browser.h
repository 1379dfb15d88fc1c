#pragma once
// Opens a web page or a mail form in the system's browser or mail program. Only http, https and mailto
// addresses are handed on, and only whole ones: the address often comes from a setting or remote value, and
// anything else (file:, javascript:, a bare word) has no business leaving the game.
#include <functional>
#include <string>

namespace Engine::Browser {

// Whether `address` is a well-formed http(s) or mailto address we are willing to open.
bool IsAcceptable(const std::string& address);

// Opens it; false (logged) when refused or when the system could not open it.
bool Open(const std::string& address);

// Replaces what actually opens an accepted address (tests, headless runs); nullptr restores the system's.
void SetOpener(std::function<bool(const std::string&)> opener);

} // namespace Engine::Browser
