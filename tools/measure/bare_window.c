/* The least a window of ours can cost: SDL2 opening a 540 x 960 window without OpenGL, drawing
 * one frame into its pixels and idling, with the game's shared libraries loaded but none of the
 * game. desktop_peers.sh builds it and measures it beside the game, to show how much of the
 * game's resident memory is the platform's floor rather than its own. */
#include <SDL.h>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    if (!w) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 40, 90, 60));
    SDL_UpdateWindowSurface(w);
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
