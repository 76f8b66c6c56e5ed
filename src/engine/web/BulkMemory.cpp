// The C library's copies and fills as WebAssembly's bulk memory instructions. The library this
// build links was compiled without them: its fill is a loop over words and its long copies call
// out to the page's script. These definitions come first at link time and take its place for
// every caller (SDL, libpng, zlib, SQLite and the standard library included); the compiler turns
// each body into the one instruction, never into a call back here.
#include <stddef.h>

extern "C" {

void* memcpy(void* __restrict dest, const void* __restrict src, size_t n)
{
    __builtin_memcpy(dest, src, n);
    return dest;
}

void* memmove(void* dest, const void* src, size_t n)
{
    __builtin_memmove(dest, src, n);
    return dest;
}

void* memset(void* dest, int c, size_t n)
{
    __builtin_memset(dest, c, n);
    return dest;
}
}
