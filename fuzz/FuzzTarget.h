#pragma once
// One fuzz target per file: MAHJONG_FUZZ_TARGET(name) { ... data, size ... } defines the body that
// takes one input. Built with libFuzzer it becomes LLVMFuzzerTestOneInput; in the normal build the
// body registers under `name` and the replay program runs it over the committed corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

using TargetFn = void (*)(const uint8_t* data, size_t size);

struct TargetEntry {
    const char* name;
    TargetFn fn;
};

// Every target linked into this program, in registration order.
std::vector<TargetEntry>& Targets();

struct Registration {
    Registration(const char* name, TargetFn fn) { Targets().push_back({name, fn}); }
};

// The input as text.
inline std::string Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at every zero byte (a zero at the end gives a last empty part).
inline std::vector<std::string> Parts(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    return parts;
}

}  // namespace fuzzing

// A property every input must keep; a broken one aborts, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

#define MAHJONG_FUZZ_CONCAT2(a, b) a##b
#define MAHJONG_FUZZ_CONCAT(a, b) MAHJONG_FUZZ_CONCAT2(a, b)

#ifdef MAHJONG_LIBFUZZER
#define MAHJONG_FUZZ_TARGET(name)                                                      \
    static void MAHJONG_FUZZ_CONCAT(FuzzOne_, name)(const uint8_t* data, size_t size); \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)            \
    {                                                                                  \
        MAHJONG_FUZZ_CONCAT(FuzzOne_, name)(data, size);                               \
        return 0;                                                                      \
    }                                                                                  \
    static void MAHJONG_FUZZ_CONCAT(FuzzOne_, name)(const uint8_t* data, size_t size)
#else
#define MAHJONG_FUZZ_TARGET(name)                                                      \
    static void MAHJONG_FUZZ_CONCAT(FuzzOne_, name)(const uint8_t* data, size_t size); \
    static const ::fuzzing::Registration MAHJONG_FUZZ_CONCAT(fuzzRegistration_, name)( \
        #name, &MAHJONG_FUZZ_CONCAT(FuzzOne_, name));                                  \
    static void MAHJONG_FUZZ_CONCAT(FuzzOne_, name)(const uint8_t* data, size_t size)
#endif
