// Where the window's pictures go, for a table of users' surroundings.
#include "host/window/pictures_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace brimmel {
namespace {

// Runs picturesFolder over invented surroundings, with no disk or real environment involved. A
// usable setting in the user's file comes first, then the environment variable, then Pictures
// under the home folder, then the home folder itself, and "." when there is no home. A setting
// counts only if it names an absolute path, directly or through $HOME, and that folder exists;
// otherwise the choice falls through to a later step.
TEST(PicturesFolder, IsTheUsersPicturesFolderElsePicturesElseHome) {
  struct Case {
    const char* name;
    const char* home;
    // The text of the user's settings file, or nothing if there is none.
    std::optional<std::string> userDirs;
    const char* variable;
    std::set<std::string> folders;
    const char* expected;
  };
  const std::set<std::string> homeOnly = {"/home/ann"};
  const std::set<std::string> withPictures = {"/home/ann", "/home/ann/Pictures"};
  // Holds both folders, so the result tells whether a setting was followed (Bilder) or passed over
  // (Pictures).
  const std::set<std::string> withBilder = {"/home/ann", "/home/ann/Bilder", "/home/ann/Pictures"};
  // In the $HOMEX case /home/annX/Bilder exists on purpose: replacing just the $HOME part would
  // find it, so the expected Pictures proves the whole variable name is read.
  const Case cases[] = {
      {"no settings, no Pictures", "/home/ann", std::nullopt, "", homeOnly, "/home/ann"},
      {"no settings, ~/Pictures", "/home/ann", std::nullopt, "", withPictures,
       "/home/ann/Pictures"},
      {"the file as xdg-user-dirs writes it", "/home/ann",
       "# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "", withBilder, "/home/ann/Bilder"},
      {"an absolute path, quoted with escapes",
       "/home/ann",
       "XDG_PICTURES_DIR=\"/srv/my \\\"shots\\\"\"\n",
       "",
       {"/home/ann", "/srv/my \"shots\""},
       "/srv/my \"shots\""},
      {"${HOME}, indented, the last line wins", "/home/ann",
       "  XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"${HOME}/Bilder\"\r\n", "",
       withBilder, "/home/ann/Bilder"},
      {"the folder named is missing", "/home/ann", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "",
       withPictures, "/home/ann/Pictures"},
      {"set to the home folder itself", "/home/ann", "XDG_PICTURES_DIR=\"$HOME/\"\n", "",
       withPictures, "/home/ann"},
      {"the environment, where the file says nothing", "/home/ann", "XDG_MUSIC_DIR=\"$HOME\"\n",
       "/home/ann/Bilder", withBilder, "/home/ann/Bilder"},
      {"the file over the environment", "/home/ann", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Pictures", withBilder, "/home/ann/Bilder"},
      // Values the shell would read otherwise, or that name no absolute folder.
      {"another variable", "/home/ann", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/x\"\n", "", withPictures,
       "/home/ann/Pictures"},
      {"a relative path", "/home/ann", "XDG_PICTURES_DIR=\"Bilder\"\n", "Bilder", withBilder,
       "/home/ann/Pictures"},
      {"$HOMEX is not $HOME",
       "/home/ann",
       "XDG_PICTURES_DIR=\"$HOMEX/Bilder\"\n",
       "",
       {"/home/ann", "/home/annX/Bilder", "/home/ann/Pictures"},
       "/home/ann/Pictures"},
      {"commented out", "/home/ann", "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", withBilder,
       "/home/ann/Pictures"},
      {"no home at all", "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", {}, "."},
  };
  for (const Case& c : cases) {
    PicturesSurroundings surroundings{
        c.home, c.userDirs, c.variable,
        [&c](const std::string& path) { return c.folders.contains(path); }};
    EXPECT_EQ(picturesFolder(surroundings), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace brimmel
