#pragma once
#include <string>

namespace app {

struct Options;

// Process set-up shared by the window, the headless driver and the tests: data folder and
// preferences, resource roots, seed, clock, server address, the scenes.
bool Boot(const Options& options, std::string& error);
// The default data folder: $XDG_DATA_HOME/mahjong, else ~/.local/share/mahjong.
std::string DefaultDataDir();
// The folders resources are read from, '|'-separated: $MAHJONG_ASSETS when set, else the
// installed share/mahjong beside the program's bin/ folder when it is there, else the build's.
std::string AssetDirsText();
// <prefix>/share/mahjong for a program at <prefix>/bin/NAME (the running one when `exePath` is
// empty), or "" when no installed game data is there.
std::string InstalledAssetDir(const std::string& exePath = "");

// main(): parses options and runs the window or the headless driver.
int Main(int argc, char** argv);

}  // namespace app
