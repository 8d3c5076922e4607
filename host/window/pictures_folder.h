#pragma once

#include <functional>
#include <optional>
#include <string>

namespace brimmel {

// What decides where the window saves its pictures.
struct PicturesSurroundings {
  std::string home;  // the home folder; empty where none is known
  // The text of the user's user-dirs.dirs (in $XDG_CONFIG_HOME, else
  // ~/.config), where there is one.
  std::optional<std::string> userDirs;
  std::string picturesVariable;  // XDG_PICTURES_DIR in the environment, or empty
  std::function<bool(const std::string& path)> isFolder;
};

PicturesSurroundings picturesSurroundingsOfThisProcess();

// The user's pictures folder as xdg-user-dir PICTURES names it (the
// XDG_PICTURES_DIR set in user-dirs.dirs, else in the environment), where
// that folder exists; else ~/Pictures where that exists; else the home
// folder; else the current folder (".").
std::string picturesFolder(const PicturesSurroundings& surroundings);

}  // namespace brimmel
