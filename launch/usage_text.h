#pragma once

#include <string>

namespace brimmel {

// What --help prints: the usage, every option on a line of its own, the
// game's keys in short and the way out.
std::string helpText();

// What --version prints: the program's name and version, and its licence.
std::string versionText();

}  // namespace brimmel
