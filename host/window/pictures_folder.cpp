/*
 * Works out the folder that saved pictures go to, in two steps. The first gathers the process's
 * surroundings (home, the text of user-dirs.dirs, the environment, a folder test) into a plain
 * struct; the second decides from that struct alone, so it can be run on made-up surroundings. The
 * settings file is parsed as text, no shell being started, and an empty string stands for "not
 * known" throughout.
 */
#include "host/window/pictures_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace brimmel {
namespace {

// An unset variable and an empty one look the same to callers.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The password database is asked when HOME is unset or empty; a user without an entry there leaves
// the result empty.
std::string homeFolder() {
  if (std::string home = variable("HOME"); !home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? std::string(user->pw_dir) : std::string();
}

// A value of user-dirs.dirs: "$HOME/Path" or "/Path" in double quotes, with
// backslash escapes, as the shell reads it. Anything else (a relative path,
// another variable) names no folder: empty.
std::string folderOfValue(std::string_view value, const std::string& home) {
  std::string text;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  std::string_view rest = value;
  // The name must end the value or be followed by a slash, so "$HOMEX/a" is not taken for the home
  // folder. With home "/home/u", "$HOME/Art/" becomes "/home/u/Art/" here and loses its last slash
  // below.
  for (const std::string_view homeName : {"$HOME", "${HOME}"}) {
    if (rest.starts_with(homeName) &&
        (rest.size() == homeName.size() || rest[homeName.size()] == '/')) {
      if (home.empty()) return {};
      text = home;
      rest.remove_prefix(homeName.size());
      break;
    }
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
    if (rest[i] == '$' || rest[i] == '`') return {};
    text += rest[i];
  }
  if (!text.starts_with('/')) return {};
  // The size test keeps the root folder "/" from shrinking to nothing.
  while (text.size() > 1 && text.ends_with('/'))
    text.pop_back();
  return text;
}

// XDG_PICTURES_DIR as the file sets it last, or empty.
std::string picturesDirOfFile(const std::string& file, const std::string& home) {
  constexpr std::string_view kName = "XDG_PICTURES_DIR=";
  std::string found;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    std::string_view text(line);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
      text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
      text.remove_suffix(1);
    // A later assignment replaces an earlier one even when its value is unusable, which leaves the
    // result empty and lets the environment be tried.
    if (text.starts_with(kName)) found = folderOfValue(text.substr(kName.size()), home);
  }
  return found;
}

}  // namespace

PicturesSurroundings picturesSurroundingsOfThisProcess() {
  PicturesSurroundings surroundings;
  surroundings.home = homeFolder();
  std::string config = variable("XDG_CONFIG_HOME");
  if (!config.starts_with('/')) {
    config = surroundings.home.empty() ? std::string() : surroundings.home + "/.config";
  }
  if (!config.empty()) {
    if (std::ifstream file(config + "/user-dirs.dirs"); file) {
      std::ostringstream text;
      text << file.rdbuf();
      surroundings.userDirs = text.str();
    }
  }
  surroundings.picturesVariable = variable("XDG_PICTURES_DIR");
  surroundings.isFolder = [](const std::string& path) {
    // Taking the error code keeps is_directory from throwing; a path that cannot be examined
    // counts as no folder.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
  };
  return surroundings;
}

std::string picturesFolder(const PicturesSurroundings& surroundings) {
  const std::string& home = surroundings.home;
  std::string named;
  if (surroundings.userDirs) named = picturesDirOfFile(*surroundings.userDirs, home);
  // xdg-user-dir reads the file over the environment: the file's value wins.
  if (named.empty() && surroundings.picturesVariable.starts_with('/')) {
    named = surroundings.picturesVariable;
  }
  if (!named.empty() && surroundings.isFolder(named)) return named;
  if (!home.empty()) {
    if (const std::string pictures = home + "/Pictures"; surroundings.isFolder(pictures)) {
      return pictures;
    }
    return home;
  }
  return ".";
}

}  // namespace brimmel
