// A small program for the sanitizer build's leak checks: it opens and closes an OpenGL window the
// way the game does, so the system libraries' own allocations are made, and with "leak" it also
// loses one allocation of ours. The suppressions must hide the first and never the second.

#include "engine/render/LeakReports.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

int* volatile kept = nullptr;

// Named so that a leak report shows it was ours.
[[gnu::noinline]] void LeakOfOurs() {
    kept = new int[7]{1, 2, 3, 4, 5, 6, 7};
    kept = nullptr;
}

void OpenAndCloseAWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext gl = SDL_GL_CreateContext(w)) {
            engine::keepGraphicsDriversLoadedForLeakReports();  // as the game's window does
            SDL_GL_DeleteContext(gl);
        }
        SDL_DestroyWindow(w);
    }
    SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    OpenAndCloseAWindow();
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) LeakOfOurs();
    std::printf("probe done\n");
    return 0;
}
