#pragma once
#include <string>

namespace app {

struct Options;

// Process set-up shared by the window, the headless driver and the tests: data folder and
// preferences, resource roots, seed, clock, server address, the scenes.
bool Boot(const Options& options, std::string& error);
// The default data folder: $XDG_DATA_HOME/mahjong, else ~/.local/share/mahjong.
std::string DefaultDataDir();
// Splits the build's asset folder list.
std::string AssetDirsText();

// main(): parses options and runs the window or the headless driver.
int Main(int argc, char** argv);

}  // namespace app
