#include "app/App.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // glibc gives every thread that allocates an arena of its own, up to eight per core; ours
    // (picture decoding, HTTP, sound) allocate little and seldom, so two arenas serve them all
    // and the resident memory of the extra arenas is saved.
    mallopt(M_ARENA_MAX, 2);
#endif
    return app::Main(argc, argv);
}
