/*
 * Chooses between GPU and software drawing, taking the player's setting first, then the lack of a
 * device node, and running the GL probe only if neither settles it.
 */
#include "engine/sdl/DrawPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine::sdl {

bool DrawPathChoice::IsSoftwareGl(std::string_view glRenderer)
{
    std::string lower(glRenderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find_first_not_of(" \t") == std::string::npos) return true;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool DrawPathChoice::GpuDevicePresent()
{
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    // With an error code, a missing or unreadable directory ends its loop instead of throwing, and
    // clearing the code lets the next directory be tried.
    std::error_code ec;
    for (const char* dir : {"/dev/dri", "/dev"}) {
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            bool dri = std::string_view(dir) == "/dev/dri" && (name.starts_with("renderD") || name.starts_with("card"));
            if (dri || name.starts_with("nvidia")) return true;
        }
        ec.clear();
    }
    return false;
#else
    return true;
#endif
}

DrawPath DrawPathChoice::Choose(std::string_view renderDriver, bool gpuDevicePresent,
                                const std::function<std::string()>& probeGlRenderer)
{
    if (!renderDriver.empty()) return renderDriver == "software" ? DrawPath::Software : DrawPath::Gpu;
    // A missing probe counts like a missing GPU.
    if (!gpuDevicePresent || !probeGlRenderer) return DrawPath::Software;
    return IsSoftwareGl(probeGlRenderer()) ? DrawPath::Software : DrawPath::Gpu;
}

}  // namespace engine::sdl
