#pragma once
// One offscreen GL context for the whole test program (window systems dislike many short-lived
// contexts); each test gets a fresh Renderer. Tests skip when no context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/graphics_context.hpp"
#include "engine/render/gl/renderer.hpp"

namespace engine::render::testing {

// Never destroyed: tearing SDL/EGL down at exit unloads the Mesa driver, whose own allocations then
// show up as leaks of an unknown module under LeakSanitizer.
inline platform::ContextResult& sharedContext(int width, int height) {
  static auto* result = new platform::ContextResult(platform::GraphicsContext::createOffscreen(width, height));
  return *result;
}

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    platform::ContextResult& context = sharedContext(kWidth, kHeight);
    if (!context) GTEST_SKIP() << "no offscreen GL context: " << context.error;
    context.context->makeCurrent();
    std::string error;
    renderer_ = Renderer::create({.msaaSamples = 4, .shadowMapSize = 2048}, &error);
    ASSERT_NE(renderer_, nullptr) << error;
  }
  void TearDown() override { renderer_.reset(); }

  platform::GraphicsContext& context() { return *sharedContext(kWidth, kHeight).context; }
  void begin() { renderer_->beginFrame(kWidth, kHeight, context().framebuffer()); }

  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::render::testing
