// Writes the backgrounds and the map: <out>/Backgrounds/<n>.png, <out>/Map/chunk_<n>.png and
// <out>/Map/path.json.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/MapPainter.h"
#include "ui/ScenePainter.h"

// Queues one paint-and-save job per picture, then lets a group of threads drain the list through a
// shared atomic index. The main thread writes the path JSON after they finish. Any failure makes
// the exit code 1, but the other jobs still run.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    SDL_Init(0);
    std::vector<std::function<bool()>> jobs;
    // The jobs run after this loop ends, so [=] gives each its own i.
    for (int i = 0; i < ui::ScenePainter::kCount; ++i)
        jobs.push_back([=] {
            return ui::ScenePainter::Background(i).SavePng(out + "/Backgrounds/" + std::to_string(i) + ".png");
        });
    for (int i = 0; i < ui::MapPainter::kChunks; ++i)
        jobs.push_back(
            [=] { return ui::MapPainter::Chunk(i).SavePng(out + "/Map/chunk_" + std::to_string(i) + ".png"); });
    // The pictures are independent: paint them on every core.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0, hence the floor of two.
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < n && w < jobs.size(); ++w)
        workers.emplace_back([&] {
            // next++ hands each index to one worker; an index past the end stops it.
            for (size_t j; (j = next++) < jobs.size();)
                if (!jobs[j]()) ok = false;
        });
    // Joining first makes the final read of ok complete.
    for (auto& w : workers) w.join();
    std::filesystem::create_directories(out + "/Map");
    std::ofstream json(out + "/Map/path.json");
    json << ui::MapPainter::PathJson();
    if (!json) ok = false;
    SDL_Quit();
    return ok ? 0 : 1;
}
