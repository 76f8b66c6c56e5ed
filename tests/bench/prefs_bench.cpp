// Cost of one preference write (written through to the WAL at once) and one read.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

// A fresh database in a temporary folder, removed when the benchmark ends.
class TempPrefs {
public:
    TempPrefs()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        engine::Log::SetEcho(false);
        engine::Preferences::Open(dir_ + "/prefs.db");
    }
    ~TempPrefs()
    {
        engine::Preferences::Close();
        std::filesystem::remove_all(dir_);
        engine::Log::SetEcho(true);
    }

private:
    std::string dir_;
};

void BM_PrefsSetInt(benchmark::State& state)
{
    TempPrefs prefs;
    int value = 0;
    for (auto _ : state) engine::Preferences::SetInt("Level.Best", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsGetInt(benchmark::State& state)
{
    TempPrefs prefs;
    engine::Preferences::SetInt("Level.Best", 42);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Preferences::GetInt("Level.Best"));
}
BENCHMARK(BM_PrefsGetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
