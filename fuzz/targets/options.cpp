// The game's command line, the arguments separated by zero bytes.
#include "app/Options.h"
#include "FuzzTarget.h"

MAHJONG_FUZZ_TARGET(options)
{
    auto words = fuzzing::Parts(data, size);
    std::vector<char*> argv;
    static char program[] = "mahjong";
    argv.push_back(program);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    app::Options options;
    std::string error;
    if (!app::Options::Parse(static_cast<int>(argv.size() - 1), argv.data(), options, error))
        FUZZ_CHECK(!error.empty());
}
