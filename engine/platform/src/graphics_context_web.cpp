// The browser's context: SDL's canvas window with a WebGL 2 (OpenGL ES 3.0) context. There is no EGL and no
// offscreen context; the canvas is the window, sized by the page and drawn at the device pixel ratio.
#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <string>

#include "context_impl.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/graphics_context.hpp"

namespace engine::platform {

const char* backendName(ContextBackend backend) {
  switch (backend) {
    case ContextBackend::SdlWindow: return "sdl-canvas";
    case ContextBackend::SdlHiddenWindow: return "sdl-hidden-window";
    case ContextBackend::SdlOffscreenDriver: return "sdl-offscreen";
    case ContextBackend::EglSurfaceless: return "egl-surfaceless";
  }
  return "unknown";
}

GraphicsContext::Impl::~Impl() {
  for (const auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
  controllers.clear();
  if (controllersAvailable) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdlContext != nullptr) SDL_GL_DeleteContext(sdlContext);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (ownsSdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GraphicsContext::Impl::drawableSizeFromWindow() {
  if (window != nullptr) SDL_GL_GetDrawableSize(window, &width, &height);
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsContext::~GraphicsContext() = default;

ContextResult GraphicsContext::createWindow(const WindowDefinition& definition) {
  auto impl = std::make_unique<Impl>();
  impl->backend = ContextBackend::SdlWindow;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {nullptr, std::string("SDL video: ") + SDL_GetError()};
  impl->ownsSdlVideo = true;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The multisampled scene is blitted onto the canvas, and a blit needs matching formats: RGBA8 on both sides.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // The page lays the canvas out; start at its size so the first frame is already right.
  double cssWidth = definition.width;
  double cssHeight = definition.height;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS || cssWidth < 1 ||
      cssHeight < 1) {
    cssWidth = definition.width;
    cssHeight = definition.height;
  }
  impl->window = SDL_CreateWindow(definition.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  static_cast<int>(cssWidth), static_cast<int>(cssHeight),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (impl->window == nullptr) return {nullptr, std::string("SDL_CreateWindow: ") + SDL_GetError()};
  impl->sdlContext = SDL_GL_CreateContext(impl->window);
  if (impl->sdlContext == nullptr) return {nullptr, std::string("WebGL 2: ") + SDL_GetError()};
  SDL_GL_MakeCurrent(impl->window, impl->sdlContext);
  impl->drawableSizeFromWindow();
  return {std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))), {}};
}

ContextResult GraphicsContext::createOffscreen(int, int) { return {nullptr, "no offscreen contexts in the browser"}; }
ContextResult GraphicsContext::createOffscreen(int, int, ContextBackend) {
  return {nullptr, "no offscreen contexts in the browser"};
}

ContextBackend GraphicsContext::backend() const { return impl_->backend; }
bool GraphicsContext::isOffscreen() const { return false; }
unsigned GraphicsContext::framebuffer() const { return 0; }
int GraphicsContext::drawableWidth() const { return impl_->width; }
int GraphicsContext::drawableHeight() const { return impl_->height; }
// The browser presents when the frame callback returns.
void GraphicsContext::swap() {}
// The page owns fullscreen (a gesture must ask for it); the game always fills its canvas.
void GraphicsContext::setFullscreen(bool) {}
bool GraphicsContext::fullscreen() const { return false; }
// The page's icon is the manifest's; a canvas has none of its own.
void GraphicsContext::setIcon(int, int, const std::vector<std::uint8_t>&) {}
void GraphicsContext::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->sdlContext); }

std::string GraphicsContext::rendererDescription() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace engine::platform
