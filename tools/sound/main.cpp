// Writes the sound effects and music loops: <out>/Sounds/<name>.wav.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "sound/EffectLibrary.h"
#include "sound/MusicComposer.h"
#include "sound/WavWriter.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Sounds/";
    // Slots 0 and 1 belong to the workers and slot 2 to the effects loop. They are read together
    // only after the joins, so no lock is needed.
    bool ok[3] = {true, true, true};
    // The two loops take the longest; compose them beside the effects.
    std::vector<std::thread> workers;
    const auto& tracks = sound::MusicComposer::Tracks();
    for (size_t i = 0; i < tracks.size() && i < 2; ++i)
        workers.emplace_back([&, i] {
            // `i` is captured by value, because the loop moves on while the thread runs.
            const sound::Stereo loop = sound::MusicComposer::Compose(tracks[i]);
            ok[i] = sound::WavWriter::WriteStereo(dir + tracks[i].name + ".wav", loop.left, loop.right);
        });
    const auto& names = sound::EffectLibrary::Names();
    // The write stands left of the &&, so one failed effect is remembered without stopping the
    // later ones.
    for (size_t id = 0; id < names.size(); ++id)
        ok[2] = sound::WavWriter::Write(dir + names[id] + ".wav", sound::EffectLibrary::Make(int(id))) && ok[2];
    for (auto& w : workers) w.join();
    return ok[0] && ok[1] && ok[2] ? 0 : 1;
}
