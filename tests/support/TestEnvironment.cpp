// Linked into every test program: a fixed time zone and headless SDL, whoever starts the tests
// (ctest, ./dev test or a developer running one program by hand). Child processes that tests
// start inherit the same settings.
#include <cstdlib>
#include <ctime>
#include <string>

namespace {
struct TestEnvironment {
    TestEnvironment()
    {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LSAN_OPTIONS", "suppressions=" MAHJONG_SOURCE_DIR "/tests/lsan.supp", 0);
    }
} environment;
}  // namespace
