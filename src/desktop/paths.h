// Where the game reads its files and keeps the high-score lists.
//
// A folder that holds images/, sounds/ and txtfiles/ is a game folder: started
// in one, the game plays there as it always did, scores included. Otherwise it
// plays from the installed data folder (read-only; nothing is copied) and keeps
// the score lists in the player's own folder,
// ${XDG_DATA_HOME:-$HOME/.local/share}/hoplar/txtfiles/.
#pragma once

#include <string>

// The installed data folder, relative to the folder of the installed binary
// (e.g. "../share/hoplar" for <prefix>/bin/hoplar).
extern const char *const data_from_binary;
// The game folder a build makes, beside the built binary.
extern const char *const build_game_folder;
// The variable that names the data folder outright (a launcher's choice).
extern const char *const data_variable;

// What start-up knows of its surroundings.
struct Surroundings {
  std::string cwd;            // the working directory
  std::string data_env;       // the data variable's value, or empty
  std::string binary;         // the running binary's path, or empty
  std::string xdg_data_home;  // XDG_DATA_HOME, or empty
  std::string home;           // the player's home folder, or empty
};

// Where to play: the folder to work in (empty: stay in the working
// directory) and the folder of the score lists, ending in '/'.
struct Places {
  std::string data_folder;
  std::string score_folder;
  std::string warning;  // something the player should hear of, or empty
};

// The player's home folder: HOME when it is an absolute path, else the
// account's home from the password database (`account`), else empty. A
// relative or empty HOME names no folder.
std::string home_folder(const char *home_env, const char *account);

// The player's own Hoplar folder, or empty when there is no home to put it in.
std::string player_folder(const Surroundings &s);

// The player's folder for what the game keeps between runs that is no score
// (an unfinished game): ${XDG_STATE_HOME:-$HOME/.local/state}/hoplar, a
// relative XDG_STATE_HOME ignored as the XDG rules say; empty without a home.
std::string state_folder(const std::string &xdg_state_home, const std::string &home);
// ... for this process.
std::string state_folder();

// True when FOLDER holds the installed game files: images/ and sounds/.
bool holds_game_files(const std::string &folder);

// Decides, looking at the folders named in S, where the game plays.
Places choose_places(const Surroundings &s);

// The surroundings of this process (working directory, environment, binary).
Surroundings this_process();

// The environment variable NAME's value, or empty when it is not set.
std::string environment_value(const char *name);

// Makes FOLDER and its missing parents, each new one private to the player
// (0700, less what the umask takes away). True when FOLDER is there after.
// KEEP_OUT (the home folder) and the folders above it are never made: a
// missing home is the player's to make, not the game's.
bool make_folders(const std::string &folder, const std::string &keep_out = "");

// Start-up: chooses the places for this process, moves into the data folder
// and makes the player's score folder. Returns the folder of the high-score
// lists, ending in '/': "txtfiles/" in the working directory unless the
// player's own folder was chosen; empty when the player has no home to keep
// them in (never the data folder of an install). Problems are told on
// stderr; the game goes on (it reports missing game files itself).
std::string settle_game_files();
