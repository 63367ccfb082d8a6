#pragma once
// GLSL 330 sources of the built-in shaders, embedded so a build needs no content files to draw.
namespace engine::render::glsl {

extern const char* const kCommonVertex;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kSpriteFragment;
extern const char* const kLinearGradientFragment;
extern const char* const kLinearAlphaGradientFragment;
extern const char* const kRadialAlphaGradientFragment;

}  // namespace engine::render::glsl
