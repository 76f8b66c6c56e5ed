#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::sdl {

// How the desktop window draws: through the GPU's OpenGL, or with SDL's software renderer
// straight into the window's own pixels (no GL context at all).
enum class DrawPath { Gpu, Software };

// The choice, made before the window exists so that it is created once, for the path it keeps.
class DrawPathChoice {
public:
    // Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that runs on the CPU:
    // Mesa's llvmpipe, softpipe and swrast, or an empty answer (no GL at all).
    static bool IsSoftwareGl(std::string_view glRenderer);
    // Whether the machine has a GPU device node the GL driver could use (Linux: /dev/dri render
    // or card nodes, /dev/nvidia*). Other platforms always answer true.
    static bool GpuDevicePresent();
    // The path for a window. `renderDriver` is SDL_RENDER_DRIVER as set by the player ("software"
    // forces the software path, any other driver the GPU path; empty: decide here). Without a GPU
    // device the software path is taken without touching GL; otherwise `probeGlRenderer` is asked
    // for the GL renderer string (empty when no context could be made).
    static DrawPath Choose(std::string_view renderDriver, bool gpuDevicePresent,
                           const std::function<std::string()>& probeGlRenderer);
};

}  // namespace engine::sdl
