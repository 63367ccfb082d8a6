/*
 * Creates, describes and destroys the GL 3.3 core context, either behind a visible SDL window or
 * offscreen through one of three backends. Each attempt fills an Impl step by step and returns
 * null with an error text on failure; the Impl destructor then releases whatever had been made so
 * far. Offscreen attempts add a framebuffer object of the requested size, and its nonzero name is
 * what the other methods test to tell offscreen from window. The GL steps need the context
 * current, so the version check and the framebuffer come after it has been made current.
 */
#include "engine/platform/graphics_context.hpp"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "context_impl.hpp"
#include "engine/log/log.hpp"

namespace engine::platform {

// These names also prefix the errors that createOffscreen reports, so a failure can be traced to
// its backend.
const char* backendName(ContextBackend backend) {
  switch (backend) {
    case ContextBackend::SdlWindow: return "sdl-window";
    case ContextBackend::SdlHiddenWindow: return "sdl-hidden-window";
    case ContextBackend::SdlOffscreenDriver: return "sdl-offscreen";
    case ContextBackend::EglSurfaceless: return "egl-surfaceless";
  }
  return "unknown";
}

namespace {

// In epoxy's form, ten times the major version plus the minor: 3.3 is 33.
constexpr int kRequiredGlVersion = 33;

// Must run before SDL_CreateWindow, since SDL chooses the window's pixel format from these values.
// The reset first drops attributes left by an earlier context.
void setSdlGlAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Starts SDL's video subsystem with the given driver (null: SDL's own choice). SDL counts
// initialisations, so contexts living side by side each hold one reference.
bool initSdlVideo(const char* driver, std::string& error) {
  // Only while video is not running can the driver still be chosen. The hint is reset first so
  // that an override from an earlier attempt does not carry over when driver is null.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  // A running driver cannot be swapped under the contexts that use it, so a request for a
  // different one fails. A null driver accepts whatever is running.
  if (driver != nullptr && (current == nullptr || std::strcmp(current, driver) != 0)) {
    error = std::string("SDL video already runs the '") + (current ? current : "?") + "' driver";
    return false;
  }
  // Video already runs, so this only adds the reference that the new context gives back in its
  // destructor.
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool glVersionOk(std::string& error) {
  const int version = epoxy_gl_version();
  if (version < kRequiredGlVersion) {
    error = "GL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is below 3.3";
    return false;
  }
  return true;
}

// Builds the colour and depth target in the current context. On success the framebuffer stays
// bound with a matching viewport. On failure the names stay in impl, so the destructor deletes
// them with the rest.
bool createOffscreenTarget(GraphicsContext::Impl& impl, int width, int height, std::string& error) {
  impl.width = width;
  impl.height = height;
  glGenFramebuffers(1, &impl.framebuffer);
  glGenRenderbuffers(1, &impl.colorBuffer);
  glGenRenderbuffers(1, &impl.depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, impl.colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, impl.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, impl.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl.colorBuffer);
  // One packed renderbuffer serves as both depth and stencil, hence the combined attachment point.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl.depthBuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  glViewport(0, 0, width, height);
  return true;
}

// Shared by the visible window and both SDL offscreen backends. The order is fixed: video,
// attributes, window, context, make current, version check. Each early return destroys impl, which
// undoes the steps already taken.
std::unique_ptr<GraphicsContext::Impl> trySdl(ContextBackend backend, const char* driver, int width, int height,
                                              Uint32 extraFlags, const char* title, std::string& error) {
  auto impl = std::make_unique<GraphicsContext::Impl>();
  impl->backend = backend;
  if (!initSdlVideo(driver, error)) return nullptr;
  // Set only once a video reference is really held; the destructor gives back one reference when
  // it sees this flag.
  impl->ownsSdlVideo = true;
  setSdlGlAttributes();
  impl->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | extraFlags);
  if (impl->window == nullptr) {
    error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return nullptr;
  }
  impl->sdlContext = SDL_GL_CreateContext(impl->window);
  if (impl->sdlContext == nullptr) {
    error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(impl->window, impl->sdlContext) != 0) {
    error = std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();
    return nullptr;
  }
  if (!glVersionOk(error)) return nullptr;
  return impl;
}

// Makes a context with neither a window nor SDL. Client extensions are queried on EGL_NO_DISPLAY
// because they must be known before a display can be requested.
std::unique_ptr<GraphicsContext::Impl> tryEglSurfaceless(std::string& error) {
  if (!epoxy_has_egl()) {
    error = "no EGL library";
    return nullptr;
  }
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
    error = "EGL lacks the surfaceless platform";
    return nullptr;
  }
  auto impl = std::make_unique<GraphicsContext::Impl>();
  impl->backend = ContextBackend::EglSurfaceless;
  // The display is process-wide and shared by every context on it, so it is never terminated.
  impl->eglDisplay = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (impl->eglDisplay == EGL_NO_DISPLAY || eglInitialize(impl->eglDisplay, &major, &minor) == EGL_FALSE) {
    error = "eglInitialize failed on the surfaceless platform";
    // Cleared so that impl does not carry a display that failed to initialise.
    impl->eglDisplay = EGL_NO_DISPLAY;
    return nullptr;
  }
  // EGL creates OpenGL ES contexts unless told otherwise, so desktop GL has to be bound before
  // eglCreateContext.
  if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
    error = "eglBindAPI(OpenGL) failed";
    return nullptr;
  }
  // Name and value pairs, closed by EGL_NONE. The surface type is given because EGL's default asks
  // for window support, which this platform has no use for.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (eglChooseConfig(impl->eglDisplay, configAttributes, &config, 1, &count) == EGL_FALSE || count == 0) {
    error = "no EGL config for desktop GL";
    return nullptr;
  }
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  impl->eglContext = eglCreateContext(impl->eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  if (impl->eglContext == EGL_NO_CONTEXT) {
    error = "eglCreateContext(3.3 core) failed";
    return nullptr;
  }
  // No surface is attached, so there is no default framebuffer to draw into; createOffscreenTarget
  // supplies the target afterwards.
  if (eglMakeCurrent(impl->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->eglContext) == EGL_FALSE) {
    error = "eglMakeCurrent without a surface failed";
    return nullptr;
  }
  if (!glVersionOk(error)) return nullptr;
  return impl;
}

}  // namespace

// Releases in reverse order of dependence: controllers before their subsystem, GL objects before
// their context, the context before its window, and the video reference after the window. It also
// runs on half-built state, so each step first checks that its part exists.
GraphicsContext::Impl::~Impl() {
  for (const auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
  controllers.clear();
  if (controllersAvailable) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  const bool current = (sdlContext != nullptr && SDL_GL_GetCurrentContext() == sdlContext) ||
                       (eglContext != EGL_NO_CONTEXT && eglGetCurrentContext() == eglContext);
  // GL names mean something only in their own context. With another context current, the same
  // numbers could delete that one's objects, so the calls are skipped and the names go when their
  // own context is destroyed.
  if (current && framebuffer != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
  }
  if (sdlContext != nullptr) {
    if (SDL_GL_GetCurrentContext() == sdlContext) SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(sdlContext);
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  if (ownsSdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (eglContext != EGL_NO_CONTEXT) {
    if (eglGetCurrentContext() == eglContext) {
      eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(eglDisplay, eglContext);
  }
}

void GraphicsContext::Impl::drawableSizeFromWindow() {
  // Offscreen contexts keep the size they were asked for; without the framebuffer test, a poll
  // would overwrite it with the size of the small hidden window.
  if (window != nullptr && framebuffer == 0) SDL_GL_GetDrawableSize(window, &width, &height);
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsContext::~GraphicsContext() = default;

// For a 540x960 window in a 1366x768 area at the origin, the room is 1350x720 (768 - 40 - 8). The
// scale is min(1, 2.5, 0.75) = 0.75, giving 405x720 at x = (1366 - 405) / 2 = 480 and y = 40.
WindowPlacement fitWindow(int width, int height, const WindowPlacement& usable, int frame) {
  constexpr int kSide = 8;  // the side borders and a little air
  // At least 1, so that a tiny usable area still gives a positive scale.
  const int roomWidth = std::max(usable.width - 2 * kSide, 1);
  const int roomHeight = std::max(usable.height - frame - kSide, 1);
  const double scale = std::min({1.0, static_cast<double>(roomWidth) / std::max(width, 1),
                                 static_cast<double>(roomHeight) / std::max(height, 1)});
  WindowPlacement placed;
  // Rounded down so that the result does not exceed the room, yet kept at 1 pixel or more for
  // extreme shapes.
  placed.width = std::max(1, static_cast<int>(std::floor(width * scale)));
  placed.height = std::max(1, static_cast<int>(std::floor(height * scale)));
  placed.x = usable.x + (usable.width - placed.width) / 2;
  // Only the space below the top decoration is shared out, so the window is centred under the
  // frame rather than in the whole area. The max keeps it from moving up into the frame.
  placed.y = usable.y + frame + std::max(0, (usable.height - frame - kSide - placed.height) / 2);
  return placed;
}

namespace {

// Moves and sizes a hidden new window inside the usable area of the display it opened on.
void fitToUsableArea(SDL_Window* window) {
  // SDL returns a negative index on failure; the first display is used then.
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  SDL_Rect usable{};
  // Without usable bounds the window keeps the size and centred position it was created with.
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const WindowPlacement placed = fitWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
  if (placed.width != width || placed.height != height) {
    log::info("Window: " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the usable " +
              std::to_string(usable.w) + "x" + std::to_string(usable.h) + "; opened at " +
              std::to_string(placed.width) + "x" + std::to_string(placed.height));
    SDL_SetWindowSize(window, placed.width, placed.height);
  }
  // Done even when the size was kept, because centring by SDL does not account for the frame at
  // the top.
  SDL_SetWindowPosition(window, placed.x, placed.y);
}

}  // namespace

// A fullscreen window skips the fitting, as it takes the whole screen anyway. The drawable size is
// read last, after fitting and showing, so that it matches what the caller will render to.
ContextResult GraphicsContext::createWindow(const WindowDefinition& definition) {
  std::string error;
  // Hidden until placed, so it never shows at a size or place it does not keep.
  Uint32 flags = definition.fitToUsableArea && !definition.fullscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (definition.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (definition.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto impl = trySdl(ContextBackend::SdlWindow, nullptr, definition.width, definition.height, flags,
                     definition.title.c_str(), error);
  if (!impl) {
    log::error("Window: cannot create a GL 3.3 window: " + error);
    return {nullptr, error};
  }
  // setFullscreen compares against this and returns early when nothing would change, so it has to
  // match the state the window was opened in.
  impl->fullscreen = definition.fullscreen;
  if ((flags & SDL_WINDOW_HIDDEN) != 0) {
    fitToUsableArea(impl->window);
    SDL_ShowWindow(impl->window);
  }
  // Adaptive vsync first, then plain vsync; a driver that refuses both just runs unsynchronised.
  if (definition.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // Set explicitly because the driver's default interval may not be 0.
  if (!definition.vsync) SDL_GL_SetSwapInterval(0);
  impl->drawableSizeFromWindow();
  // The constructor is private, so std::make_unique cannot reach it; new is called here inside a
  // member instead.
  return {std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))), {}};
}

namespace {

// The SDL windows are hidden and only 16x16 because they merely carry the context. The image goes
// to the framebuffer object, which has the requested size.
std::unique_ptr<GraphicsContext::Impl> tryOffscreen(ContextBackend backend, int width, int height, std::string& error) {
  std::unique_ptr<GraphicsContext::Impl> impl;
  switch (backend) {
    case ContextBackend::SdlHiddenWindow:
      impl = trySdl(backend, "x11", 16, 16, SDL_WINDOW_HIDDEN, "Tendrils", error);
      break;
    case ContextBackend::SdlOffscreenDriver:
      impl = trySdl(backend, "offscreen", 16, 16, SDL_WINDOW_HIDDEN, "Tendrils", error);
      break;
    case ContextBackend::EglSurfaceless: impl = tryEglSurfaceless(error); break;
    case ContextBackend::SdlWindow: error = "not an offscreen backend"; return nullptr;
  }
  // The reset also gives back the SDL video reference. If no other context holds one, the next
  // backend can then start video with its own driver.
  if (impl && !createOffscreenTarget(*impl, width, height, error)) impl.reset();
  return impl;
}

}  // namespace

// Sizes are checked before any backend starts, since zero or negative ones cannot make a
// framebuffer.
ContextResult GraphicsContext::createOffscreen(int width, int height, ContextBackend only) {
  if (width <= 0 || height <= 0) {
    return {nullptr, "offscreen size must be positive, got " + std::to_string(width) + "x" + std::to_string(height)};
  }
  std::string error;
  auto impl = tryOffscreen(only, width, height, error);
  if (!impl) return {nullptr, std::string(backendName(only)) + ": " + error};
  return {std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))), {}};
}

ContextResult GraphicsContext::createOffscreen(int width, int height) {
  std::vector<ContextBackend> order;
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as unset, so the hidden window is not tried and the offscreen driver
  // comes first.
  if (display != nullptr && display[0] != '\0') order.push_back(ContextBackend::SdlHiddenWindow);
  order.push_back(ContextBackend::SdlOffscreenDriver);
  order.push_back(ContextBackend::EglSurfaceless);
  std::string report;
  for (ContextBackend backend : order) {
    ContextResult result = createOffscreen(width, height, backend);
    if (result) return result;
    // A bad size fails alike on each backend, so the first answer is returned instead of the same
    // message several times.
    if (width <= 0 || height <= 0) return result;
    // Errors are gathered in the order tried, each with its backend's name in front, and are
    // returned only when no backend worked.
    report += result.error + "; ";
  }
  return {nullptr, "no offscreen GL 3.3 context: " + report};
}

ContextBackend GraphicsContext::backend() const { return impl_->backend; }
// Decided by the framebuffer name rather than the backend, as createOffscreenTarget is the one
// place that sets it.
bool GraphicsContext::isOffscreen() const { return impl_->framebuffer != 0; }
unsigned GraphicsContext::framebuffer() const { return impl_->framebuffer; }
int GraphicsContext::drawableWidth() const { return impl_->width; }
int GraphicsContext::drawableHeight() const { return impl_->height; }

void GraphicsContext::swap() {
  if (impl_->framebuffer == 0 && impl_->window != nullptr) SDL_GL_SwapWindow(impl_->window);
}

void GraphicsContext::setFullscreen(bool fullscreen) {
  if (impl_->framebuffer != 0 || impl_->window == nullptr || impl_->fullscreen == fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(std::string("Window: fullscreen switch refused: ") + SDL_GetError());
    return;
  }
  // Recorded only after SDL accepted the switch, so a refusal leaves the old state and a later
  // call can try again.
  impl_->fullscreen = fullscreen;
  impl_->drawableSizeFromWindow();
}

bool GraphicsContext::fullscreen() const { return impl_->fullscreen; }

// Needs exactly four bytes per pixel, so a 32x32 icon takes 4096 bytes; other sizes are ignored
// without a message. The factors are widened to size_t before multiplying, so large dimensions do
// not overflow int.
void GraphicsContext::setIcon(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (impl_->window == nullptr || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return;
  }
  // SDL copies the pixels into the window manager's property; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    log::warning(std::string("Window: the icon was refused: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

// A context has either an SDL or an EGL handle, depending on the backend that made it, so one of
// the two branches applies.
void GraphicsContext::makeCurrent() {
  if (impl_->sdlContext != nullptr) SDL_GL_MakeCurrent(impl_->window, impl_->sdlContext);
  if (impl_->eglContext != EGL_NO_CONTEXT) {
    eglMakeCurrent(impl_->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->eglContext);
  }
}

// Asks the context that is current on the calling thread, so this one must be current. glGetString
// can return null, which is shown as "?".
std::string GraphicsContext::rendererDescription() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace engine::platform
