#include "engine/render/Window.h"

#include "engine/platform/FrameWatchdog.h"

#include "engine/render/LeakReports.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Multisample.h"
#include "engine/ui/UiTree.h"

#include <SDL.h>

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_sdl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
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
        case SDLK_c: out = Key::C; return true;
        case SDLK_b: out = Key::B; return true;
        case SDLK_g: out = Key::G; return true;
        case SDLK_i: out = Key::I; return true;
        case SDLK_j: out = Key::J; return true;
        case SDLK_k: out = Key::K; return true;
        case SDLK_l: out = Key::L; return true;
        case SDLK_m: out = Key::M; return true;
        case SDLK_n: out = Key::N; return true;
        case SDLK_o: out = Key::O; return true;
        case SDLK_t: out = Key::T; return true;
        case SDLK_u: out = Key::U; return true;
        case SDLK_v: out = Key::V; return true;
        case SDLK_x: out = Key::X; return true;
        case SDLK_y: out = Key::Y; return true;
        case SDLK_z: out = Key::Z; return true;
        case SDLK_0: out = Key::Num0; return true;
        case SDLK_1: out = Key::Num1; return true;
        case SDLK_2: out = Key::Num2; return true;
        case SDLK_3: out = Key::Num3; return true;
        case SDLK_4: out = Key::Num4; return true;
        case SDLK_5: out = Key::Num5; return true;
        case SDLK_6: out = Key::Num6; return true;
        case SDLK_7: out = Key::Num7; return true;
        case SDLK_8: out = Key::Num8; return true;
        case SDLK_9: out = Key::Num9; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_LSHIFT: out = Key::LeftShift; return true;
        case SDLK_RSHIFT: out = Key::RightShift; return true;
        case SDLK_LCTRL: out = Key::LeftCtrl; return true;
        case SDLK_RCTRL: out = Key::RightCtrl; return true;
        case SDLK_LALT: out = Key::LeftAlt; return true;
        case SDLK_RALT: out = Key::RightAlt; return true;
        default: return false;
    }
}

bool mapPadButton(Uint8 b, Key& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = Key::PadA; return true;
        case SDL_CONTROLLER_BUTTON_B: out = Key::PadB; return true;
        case SDL_CONTROLLER_BUTTON_X: out = Key::PadX; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = Key::PadY; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::PadStart; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = Key::PadBack; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::PadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::PadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::PadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::PadRight; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = Key::PadLeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = Key::PadRightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = Key::PadLeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = Key::PadRightStick; return true;
        default: return false;
    }
}

// Maps a raw axis to -1..1. The lowest raw value, -32768, gives slightly less than -1, hence the
// clamp. Values are not rescaled after the dead zone: raw 3932 gives 0, and 3933 gives about 0.12.
float stick(Sint16 v) {
    float f = static_cast<float>(v) / 32767.0f;
    return std::abs(f) < 0.12f ? 0.0f : std::clamp(f, -1.0f, 1.0f);  // a dead zone against drift
}

// The game takes no text, so the input method that SDL's video system opens needs no compose
// table, and reading the locale's (thousands of lines, parsed on every start) took most of the
// video system's start. Unless the player names a compose file of their own, none is read while
// video starts, and the environment is as it was right after, so a program the game opens (a
// browser for a link) sees the player's own. No thread of the game's reads the environment
// meanwhile: work beside the window starts once video has.
class NoComposeTable {
public:
    NoComposeTable() : set_(std::getenv(kVariable) == nullptr) {
        if (set_) ::setenv(kVariable, "/dev/null", 1);
    }
    ~NoComposeTable() {
        if (set_) ::unsetenv(kVariable);
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    bool set_;
};

bool startVideo() {
    const NoComposeTable noCompose;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // Fingers arrive as fingers (several at once); SDL must not also turn them into a mouse, nor
    // the mouse into a finger, or every touch would be pressed twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!startVideo()) {
        log::error("Window", std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    if (options.videoStarted) options.videoStarted();
    // The widgets' font atlas is rasterised on a helper thread while the display and the
    // graphics driver open the window, which takes them longer; it touches nothing of either.
    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    // Ours even where another context is current (a test's measuring fonts): the fonts, the
    // renderer's atlas and each frame's widgets all go to the current one.
    ImGui::SetCurrentContext(imgui);
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is stored
    auto painter = std::make_unique<UiPainter>(options.pictures);
    painter->loadFonts();
    std::future<void> atlas = std::async(std::launch::async, [fonts = ImGui::GetIO().Fonts] {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    });
    auto giveUp = [&]() -> std::unique_ptr<Window> {
        atlas.wait();
        painter.reset();
        ImGui::DestroyContext(imgui);
        return nullptr;
    };
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    auto w = std::unique_ptr<Window>(new Window());
    w->stallAtFrame_ = options.stallAtFrame;
    // A driver offers a few multisample counts only (software GL: 0 or 4), and asking for one it
    // lacks fails the window: try the nearest counts in turn, and none only as the last resort.
    for (int samples : sampleCountsToTry(options.antiAliasingSamples)) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) break;
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_) {
        log::error("Window", std::string("cannot open a window with an OpenGL 3.3 context: ") + SDL_GetError());
        return giveUp();
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    keepGraphicsDriversLoadedForLeakReports();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);

    atlas.wait();
    w->painter_ = std::move(painter);
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    w->uiRenderer_ = std::make_unique<UiRenderer>();
    w->imgui_ = imgui;
    glGetIntegerv(GL_SAMPLES, &w->samples_);
    log::info("Window", "opened " + std::to_string(w->width_) + "x" + std::to_string(w->height_) + " (" +
                            std::to_string(w->samples_) + " samples) with " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    ImGuiContext* current = ImGui::GetCurrentContext();
    if (imgui_) ImGui::SetCurrentContext(imgui_);
    renderer_.reset();
    painter_.reset();
    uiRenderer_.reset();
    if (imgui_) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);  // its own, never another that is current now
        if (current != imgui_) ImGui::SetCurrentContext(current);
    }
    if (pad_) SDL_GameControllerClose(pad_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GlRenderer& Window::madeRenderer() const {
    // Making it compiles the sky's program and the surface patterns, which a first frame that
    // draws no world does without.
    if (!renderer_) renderer_ = std::make_unique<GlRenderer>();
    return *renderer_;
}

const GlRenderer& Window::renderer() const { return madeRenderer(); }

void Window::openGamepads() {
    if (padsStarted_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::warn("Window", std::string("cannot start gamepad support: ") + SDL_GetError());
        return;
    }
    padsStarted_ = true;
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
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
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, seen as one below
                if (e.button.button == SDL_BUTTON_LEFT)
                    feedPointer(in, kMousePointer,
                                e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    feedPointer(in, kMousePointer, PointerPhase::Move,
                                {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                const int id = fingerId(static_cast<long long>(e.tfinger.fingerId), phase == PointerPhase::Down);
                if (id < 0) break;  // a finger that went down before the window saw it
                // Finger positions are fractions of the window.
                feedPointer(in, id, phase,
                            {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
                if (phase == PointerPhase::Up) releaseFinger(id);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullScreen();
                    break;
                }
                Key k;
                if (!e.key.repeat && mapKey(e.key.keysym.sym, k)) in.setKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key k;
                if (mapPadButton(e.cbutton.button, k)) in.setKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                    for (Axis a :
                         {Axis::LeftX, Axis::LeftY, Axis::RightX, Axis::RightY, Axis::TriggerLeft, Axis::TriggerRight})
                        in.setAxis(a, 0.0f);  // a pad pulled out mid-turn must not keep steering
                }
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

void Window::feedPointer(Input& in, int id, PointerPhase phase, glm::vec2 at) {
    // A press that an overlay (a pop-up, a full-screen advert) takes is that overlay's, up to its
    // lift: none of its moves or its lift reach the game either.
    auto filtered = std::find(filtered_.begin(), filtered_.end(), id);
    // Say an overlay takes the press of id 1: the id joins filtered_, its moves stop at the return
    // below, and its lift removes it and stops there too. The next press of id 1 asks the filter
    // afresh. A leftover entry is dropped first, so an id is never listed twice.
    if (phase == PointerPhase::Down) {
        if (filtered != filtered_.end()) filtered_.erase(filtered);
        if (pointerFilter && pointerFilter(at)) {
            filtered_.push_back(id);
            return;
        }
    } else if (filtered != filtered_.end()) {
        if (phase == PointerPhase::Up) filtered_.erase(filtered);
        return;
    }
    in.pushPointer({id, phase, at});
}

// Turns SDL's long finger ids into small stable numbers. With fingers 1 and 2 down, lifting the
// first frees 1, and the next finger to land gets 1 again while the other stays 2. An unknown
// finger that is not pressing gives -1.
int Window::fingerId(long long finger, bool down) {
    for (const auto& [f, id] : fingers_)
        if (f == finger) return id;
    if (!down) return -1;
    // The smallest free id from 1 up: the mouse is 0.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& p) { return p.second == id; })) ++id;
    fingers_.emplace_back(finger, id);
    return id;
}

// Must follow each lift, or the number would stay taken and later touches would be given ever
// higher ids.
void Window::releaseFinger(int id) {
    std::erase_if(fingers_, [id](const auto& p) { return p.second == id; });
}

void Window::toggleFullScreen() {
    // Desktop full screen keeps the monitor's own resolution, so the display mode does not change.
    // A non-zero result means the window is full screen now and should leave it.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log::warn("Window", std::string("cannot switch full screen: ") + SDL_GetError());
    // Read again at once, so the next frame has the right size without waiting for the resize
    // event.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

void Window::drawWidgets(World& world) {
    FrameStage::mark("widgets");
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    painter_->paint(world);
    FrameStage::mark("adverts and pop-ups");
    if (overlay) overlay(world);
    FrameStage::mark("drawing the widgets");
    ImGui::Render();
    uiRenderer_->draw(*ImGui::GetDrawData(), painter_->opaquePictures());
}

void Window::present(World& world) {
    ++presented_;
    // The start waits for the first frame. When the widgets hide the whole window behind an opaque
    // plain panel (the loader laid over the main menu), the world behind it cannot show, and
    // drawing it there (making its programs, uploading its meshes, rasterising it) only delays
    // that frame. Later frames draw it behind the panel as before, so that all it needs is made
    // by the time the panel goes.
    if (presented_ > 1 || !ui::coversWindow(world, {static_cast<float>(width_), static_cast<float>(height_)})) {
        madeRenderer().drawWorld(world, width_, height_);
        worldDrawn_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (drawsWidgets) drawWidgets(world);
    if (!screenshot_.empty()) {
        FrameStage::mark("screenshot", screenshot_.string());
        saveScreenshot(screenshot_);
        screenshot_.clear();
    }
    FrameStage::mark("buffer swap");
    if (presented_ == stallAtFrame_) {
        FrameStage::mark("buffer swap", "stalled on purpose");
        log::warn("Window", "frame " + std::to_string(presented_) + " stalls on purpose");
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    SDL_GL_SwapWindow(window_);
    if (!shownFirstFrame_) {
        shownFirstFrame_ = true;  // start-up time is measured up to this line
        log::info("Window", "first frame shown");
    }
    // What the first frame that drew the world did not draw with is compiled now, before a level
    // needs it.
    if (worldDrawn_ && !shadersPrepared_) {
        shadersPrepared_ = true;
        renderer_->prepareShaders();
    }
}

// Reads the back buffer, so it has to run on a drawn frame that has not been swapped yet. Returns
// false, with a log line, when the file cannot be written.
bool Window::saveScreenshot(const std::filesystem::path& file) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    // GL pads rows to four bytes by default: a 101 pixel wide picture has 303 bytes a row and
    // would be written as 304, past the end of this tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL delivers the bottom row first while a PNG starts at the top. The setting is global to
    // stb_image_write and stays on for later writes.
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(file.string().c_str(), width_, height_, 3, pixels.data(), width_ * 3) != 0;
    if (!ok) log::error("Window", "cannot write the screenshot " + file.string());
    return ok;
}

}  // namespace engine
