#include "engine/render/Window.h"

#include "engine/render/LeakReports.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

namespace engine {
namespace {

bool mapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_RETURN: out = Key::Enter; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_h: out = Key::H; return true;
        case SDLK_e: out = Key::E; return true;
        case SDLK_q: out = Key::Q; return true;
        case SDLK_r: out = Key::R; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_f: out = Key::F; return true;
        default: return false;
    }
}

float stick(Sint16 v) {
    float f = static_cast<float>(v) / 32767.0f;
    return std::abs(f) < 0.12f ? 0.0f : std::clamp(f, -1.0f, 1.0f);  // a dead zone against drift
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        log::error("Window", std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (options.antiAliasingSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.antiAliasingSamples);
    }
    auto w = std::unique_ptr<Window>(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_ && options.antiAliasingSamples > 0) {
        // Some drivers offer no multisampling; a plain window is better than none.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                      options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    }
    if (!w->window_) {
        log::error("Window", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        log::error("Window", std::string("no OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    keepGraphicsDriversLoadedForLeakReports();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is stored
    w->painter_ = std::make_unique<UiPainter>(options.pictures);
    w->painter_->loadFonts();
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    w->imgui_ = true;
    w->renderer_ = std::make_unique<GlRenderer>();
    for (int i = 0; i < SDL_NumJoysticks() && !w->pad_; ++i)
        if (SDL_IsGameController(i)) w->pad_ = SDL_GameControllerOpen(i);
    log::info("Window", "opened " + std::to_string(w->width_) + "x" + std::to_string(w->height_) + " with " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    renderer_.reset();
    painter_.reset();
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (pad_) SDL_GameControllerClose(pad_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::pumpEvents(World& world) {
    Input& in = world.input();
    // Pointer positions are in drawable pixels, which differ from window units on high-DPI screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: world.requestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GL_GetDrawableSize(window_, &width_, &height_);
                // Minimising is the desktop's "the app went to the background".
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    bool nowBackground = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    if (nowBackground != background_) {
                        background_ = nowBackground;
                        if (onApplicationPause) onApplicationPause(background_);
                    }
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    glm::vec2 at{static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
                    if (e.type == SDL_MOUSEBUTTONDOWN && pointerFilter && pointerFilter(at)) {
                        filteredPress_ = true;
                        break;
                    }
                    if (e.type == SDL_MOUSEBUTTONUP && filteredPress_) {
                        filteredPress_ = false;
                        break;
                    }
                    in.pushPointer({0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, at});
                }
                break;
            case SDL_MOUSEMOTION:
                if ((e.motion.state & SDL_BUTTON_LMASK) && !filteredPress_)
                    in.pushPointer({0, PointerPhase::Move, {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy}});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k;
                if (!e.key.repeat && mapKey(e.key.keysym.sym, k)) in.setKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            default: break;
        }
    }
    if (pad_) {
        in.setAxis(Axis::LeftX, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)));
        in.setAxis(Axis::LeftY, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY)));
        in.setAxis(Axis::RightX, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTX)));
        in.setAxis(Axis::RightY, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTY)));
        in.setAxis(Axis::TriggerLeft, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        in.setAxis(Axis::TriggerRight, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    }
    in.setScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

void Window::present(World& world) {
    renderer_->drawWorld(world, width_, height_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    painter_->paint(world);
    if (overlay) overlay(world);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (!screenshot_.empty()) {
        saveScreenshot(screenshot_);
        screenshot_.clear();
    }
    SDL_GL_SwapWindow(window_);
}

bool Window::saveScreenshot(const std::filesystem::path& file) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(file.string().c_str(), width_, height_, 3, pixels.data(), width_ * 3) != 0;
    if (!ok) log::error("Window", "cannot write the screenshot " + file.string());
    return ok;
}

}  // namespace engine
