// Runs fuzz targets over files without libFuzzer: `mahjong-fuzz-replay TARGET PATH...`, each PATH a
// file or a folder of files. The sanitizers of the build report any fault; a clean run prints how
// many inputs it took and exits 0.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fuzzing {

std::vector<TargetEntry>& Targets()
{
    // A function-local static is built on the first call. Registration objects in other source
    // files call this while globals are still being initialised, in no fixed order between files,
    // so a namespace-scope vector might not exist yet when the first target is pushed.
    static std::vector<TargetEntry> targets;
    return targets;
}

}  // namespace fuzzing

namespace {

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Replaces whatever the previous file left in the buffer; an empty file gives size zero, which
    // the targets must accept.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET PATH...\ntargets:", argv[0]);
        for (const auto& t : fuzzing::Targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    const auto& targets = fuzzing::Targets();
    const auto target = std::find_if(targets.begin(), targets.end(),
                                     [&](const fuzzing::TargetEntry& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (target == targets.end()) {
        std::fprintf(stderr, "no fuzz target '%s'\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    // An empty folder counts as a failure, so a wrong path cannot pass for a clean replay of zero
    // inputs.
    if (files.empty()) {
        std::fprintf(stderr, "no inputs for '%s'\n", argv[1]);
        return 2;
    }
    // Directory iteration has no fixed order. Sorting makes runs repeatable, which matters because
    // some targets keep static state from one input to the next. A file named twice is replayed
    // twice.
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> data;
    for (const auto& file : files) {
        if (!ReadFile(file, data)) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        // A broken FUZZ_CHECK aborts in here, so the final count is printed only when every input
        // has passed.
        target->fn(data.data(), data.size());
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], files.size());
    return 0;
}
