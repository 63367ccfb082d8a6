/*
 * Holds the GLSL text for the renderer's surfaces, gradients, sky and depth-only pass. The surface
 * fragment shaders take their inputs from kCommonVertex, so its out names and types must match
 * their in declarations; the sky and depth stages stand apart from it. The lit shader works in
 * linear light and converts back at its end, while the others multiply colours just as they are
 * given. Each source opens with the exact "#version 330 core" line, since GlProgram swaps that
 * line for the platform's header. Optional parts of the lit shader sit behind #ifdef and cost
 * nothing in programs built without them.
 */
#include "glsl_sources.hpp"

namespace engine::render::glsl {

// Every program shares one vertex layout: per-vertex position, normal, uv, colour (locations 0-3)
// and per-instance model matrix and colour (4-8). Geometry without an attribute array reads the
// constant value the renderer keeps for it (white, identity).
const char* const kCommonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
uniform float uContactShade;  // Lit only: how much walls darken towards the ground
uniform float _GroundTint;    // a material's: how much its colour wanders over the ground (grass)
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix is the inverse transpose up to scale: correct normals under non-uniform
  // scale without a per-vertex inverse.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = cofactor * aNormal;
  if (dot(m[0], cross(m[1], m[2])) < 0.0) n = -n;
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  vWorldPosition = world.xyz;
  vNormal = n;
  vUv = aUv;
  vColor = aColor * aInstanceColor;
  // Cheap ambient occlusion where things meet the ground: the sides of what stands on it darken over its lowest
  // 1.2 m (faces looking up or down keep their colour). Per vertex, so it costs no pixel anything; on a wall with
  // vertices only at its corners the shade runs as a gradient from its foot to its top.
  float low = 1.0 - clamp(world.y / 1.2, 0.0, 1.0);
  vColor.rgb *= 1.0 - uContactShade * low * low * (1.0 - abs(n.y));
  // Grass that is not one flat green: two slow waves across the ground, interpolated between its vertices.
  float wave = sin(world.x * 0.11 + sin(world.z * 0.07) * 2.0) * cos(world.z * 0.09 - world.x * 0.03);
  vColor.rgb *= 1.0 + _GroundTint * 0.12 * vec3(wave, wave * 0.6, wave * 1.4);
  vShadowPosition = uLightViewProjection * vec4(world.xyz + n * uNormalBias, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// The shadow pass needs positions only; llvmpipe runs vertex shaders on one thread, so this matters.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// Depth comes from gl_Position through the rasteriser, so there is nothing to compute and no
// colour output is declared. The stage still exists because GlProgram::build compiles and links a
// vertex and a fragment source together.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole viewport, no vertex data.
const char* const kSkyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends from a paler horizon at the bottom of the viewport through uSkyColor at half height to a
// darker zenith at the top. With uSkyGradient 1 a channel of 0.8 becomes 0.89 at the bottom and
// 0.52 at the top, and a quarter of the way up it is 0.845; with uSkyGradient 0 the sky is flat.
// gl_FragCoord counts from the window's corner, so the viewport's bottom is subtracted first, and
// the max keeps an empty viewport from dividing by zero. kSkyVertex places the triangle at depth
// 1, the far plane.
const char* const kSkyFragment = R"(#version 330 core
out vec4 fragColor;
uniform vec4 uSkyColor;
uniform float uSkyGradient;
uniform vec2 uViewportY;  // bottom, height in pixels
void main() {
  float t = clamp((gl_FragCoord.y - uViewportY.x) / max(uViewportY.y, 1.0), 0.0, 1.0);
  vec3 horizon = mix(uSkyColor.rgb, vec3(1.0), 0.45 * uSkyGradient);
  vec3 zenith = uSkyColor.rgb * (1.0 - 0.35 * uSkyGradient);
  vec3 c = t < 0.5 ? mix(horizon, uSkyColor.rgb, t * 2.0) : mix(uSkyColor.rgb, zenith, t * 2.0 - 1.0);
  fragColor = vec4(c, uSkyColor.a);
}
)";

// The order matters: discarding comes first, lighting is summed in linear space, fog covers
// everything added before it, emission and ring included, and toDisplay runs last.
// orderedThreshold gives the 16 pixels of a 4x4 cell the distinct values 0.5/16 to 15.5/16, so
// _SeeThrough 0.5 drops exactly 8 of them, 0 drops none and 1 drops all. The highlight's exponent
// is 2^(10 * _Glossiness + 1), which is 32 at 0.4. A point light's window term falls to exactly 0
// at its range, so the light ends there without a visible step. Alpha passes through unlit.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _HalfLambert;
uniform float _Specular;
uniform float _Glossiness;
uniform float _Rim;
uniform vec4 _Emission;
uniform float _SeeThrough;  // 0..1: the share of pixels left out in an ordered pattern
uniform vec4 _SeeThroughAround;  // xyz: a point to keep in sight, w: the radius kept clear there; w 0: everywhere
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;      // linear, intensity applied; black without a light
uniform vec3 uSkyAmbient;      // linear, intensity applied
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowsEnabled;
uniform float uReceiveShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uPointLightCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform int uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float shadowTap(vec3 p, vec2 offset) { return texture(uShadowMap, vec3(p.xy + offset * uShadowTexel, p.z - 0.0004)); }

float shadowVisibility() {
  if (uShadowsEnabled == 0 || uReceiveShadows < 0.5) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef LIGHT_SHADOW_KERNEL
  // Software rasterisers (built with LIGHT_SHADOW_KERNEL): 2x2 taps of the hardware 2x2 comparison filter, 2 texels
  // apart. Each tap is the dearest part of the shading there, so the diagonal pair goes first: where both are wholly
  // lit or wholly shadowed the pixel is not on an edge, and the other two are left out. (A shadow thinner than two
  // texels can fall between them; nothing in the world casts one.)
  float a = shadowTap(p, vec2(-1.0, -1.0));
  float d = shadowTap(p, vec2(1.0, 1.0));
  if (a == d && (a == 0.0 || a == 1.0)) return a;
  return (a + d + shadowTap(p, vec2(1.0, -1.0)) + shadowTap(p, vec2(-1.0, 1.0))) / 4.0;
#else
  // 3x3 taps of the hardware 2x2 comparison filter, 1.5 texels apart: a soft, band-free edge.
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) sum += shadowTap(p, vec2(x, y) * 1.5);
  }
  return sum / 9.0;
#endif
}

// A 4x4 ordered threshold in (0, 1) per screen pixel.
float orderedThreshold(vec2 pixel) {
  ivec2 p = ivec2(mod(pixel, 4.0));
  int index = (p.x & 1) * 2 + (p.y & 1) + ((p.x & 2) / 2) * 8 + ((p.y & 2) / 2) * 4;
  const float order[16] = float[16](0.0, 8.0, 12.0, 4.0, 2.0, 10.0, 14.0, 6.0, 3.0, 11.0, 15.0, 7.0, 1.0, 9.0, 13.0, 5.0);
  return (order[index] + 0.5) / 16.0;
}

void main() {
  // See-through by leaving pixels out: what stays is lit and shaded as ever, so the surface keeps its colour and
  // its edges while what stands behind shows through the gaps. Only in the program built with SEE_THROUGH: a
  // shader that may discard loses the early depth test on some rasterisers, so the opaque world keeps one without.
  // With a point to keep in sight only the surface in front of it, inside the cone from the eye that is w wide at
  // the point, opens up (a round window of steady size on the screen, soft at its border); a lit ring outlines
  // the window, and the rest of the surface is drawn whole.
  float windowEdge = 0.0;
#ifdef SEE_THROUGH
  if (_SeeThrough > 0.0) {
    float leaveOut = _SeeThrough;
    if (_SeeThroughAround.w > 0.0) {
      vec3 axis = _SeeThroughAround.xyz - uCameraPosition;
      vec3 offset = vWorldPosition - uCameraPosition;
      float along = dot(offset, axis) / max(dot(axis, axis), 1e-6);
      float across = along > 0.0 && along < 1.0 ? length(offset - along * axis) / (along * _SeeThroughAround.w) : 2.0;
      leaveOut *= 1.0 - smoothstep(0.7, 1.0, across);
      windowEdge = smoothstep(0.8, 1.0, across) * (1.0 - smoothstep(1.0, 1.12, across));
    }
    if (orderedThreshold(gl_FragCoord.xy) < leaveOut) discard;
  }
#endif
  // Built with MAIN_TEXTURE only for materials that have one: without, the texel would be white (exactly 1).
#ifdef MAIN_TEXTURE
  vec4 base = _Color * vColor * texture(_MainTex, vUv);
#else
  vec4 base = _Color * vColor;
#endif
  vec3 albedo = toLinear(base.rgb);
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  float ndl = dot(n, uLightDirection);
  float wrapped = (ndl * 0.5 + 0.5) * (ndl * 0.5 + 0.5);
  float diffuse = mix(max(ndl, 0.0), wrapped, _HalfLambert);
  // Where the light adds nothing (facing away, no wrap) the shadow changes nothing: its taps are left out.
  float shadow = diffuse > 0.0 ? 1.0 - uShadowStrength * (1.0 - shadowVisibility()) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 h = normalize(uLightDirection + v);
  float power = exp2(10.0 * _Glossiness + 1.0);
  float specular = ndl > 0.0 ? _Specular * pow(max(dot(n, h), 0.0), power) : 0.0;
  vec3 color = albedo * (ambient + uLightColor * diffuse * shadow) + uLightColor * specular * shadow;
  // Only in the program built with POINT_LIGHTS, used while the frame has some: an empty loop over uniform arrays
  // still costs a software rasteriser a fifth of the shading.
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointLightCount; ++i) {
    vec3 toLight = uPointPositionRange[i].xyz - vWorldPosition;
    float d = length(toLight);
    float range = max(uPointPositionRange[i].w, 1e-4);
    float window = clamp(1.0 - pow(d / range, 4.0), 0.0, 1.0);
    float attenuation = window * window / (1.0 + d * d / (range * 0.25));
    color += albedo * uPointColor[i] * max(dot(n, toLight / max(d, 1e-4)), 0.0) * attenuation;
  }
#endif
  float facing = 1.0 - max(dot(n, v), 0.0);
  float rim = (facing * facing) * (facing * facing) * _Rim;
  color += rim * (uSkyAmbient + uLightColor * 0.5);
#ifdef EMISSION
  color += toLinear(_Emission.rgb);
#endif
  color = mix(color, uSkyAmbient + uLightColor, 0.3 * windowEdge);
#ifdef FOG
  if (uFogEnabled != 0) {
    float f = clamp((length(uCameraPosition - vWorldPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4),
                    0.0, 1.0);
    color = mix(color, toLinear(uFogColor), f);
  }
#endif
  fragColor = vec4(toDisplay(color), base.a);
}
)";

// A plain product with no lighting and no conversion to linear, so the colours set are the colours
// shown: _Color 0.5 times vertex colour 0.8 on a white texel gives 0.4. vColor already holds
// vertex colour times instance colour. It has also been through the contact shade and ground tint
// in kCommonVertex; both leave it unchanged while their uniforms are 0, the value GL gives
// uniforms at link time.
const char* const kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() { fragColor = _Color * vColor * texture(_MainTex, vUv); }
)";

// The same text under a second name, so an edit to kUnlitFragment changes sprites as well. The
// shader itself does no blending: it writes alpha out, and the GL blend state decides what that
// alpha does.
const char* const kSpriteFragment = kUnlitFragment;

// Shared head of the gradient shaders, a macro because only string literals, not const char
// pointers, join at compile time. Both key functions return the first key up to its anchor, then
// mix inside the first segment whose end reaches t, and hold the last key beyond it. With anchors
// 0.2 and 0.6, t = 0.3 gives f = 0.25. This relies on ascending anchors; two equal ones make a
// hard step, and the max keeps the divisor above zero. Counts arrive as floats, hence the
// rounding, and are clamped to the array size; a count of 0 yields white or full alpha.
#define TENDRILS_GRADIENT_COMMON                                                                       \
  "#version 330 core\n"                                                                                \
  "in vec2 vUv;\n"                                                                                     \
  "in vec4 vColor;\n"                                                                                  \
  "out vec4 fragColor;\n"                                                                              \
  "uniform vec4 _Color;\n"                                                                             \
  "uniform sampler2D _MainTex;\n"                                                                      \
  "uniform vec4 _Colors[8];\n"                                                                         \
  "uniform float _ColorAnchors[8];\n"                                                                  \
  "uniform float _ColorCount;\n"                                                                       \
  "uniform float _Alphas[8];\n"                                                                        \
  "uniform float _AlphaAnchors[8];\n"                                                                  \
  "uniform float _AlphaCount;\n"                                                                       \
  "vec4 colorKeys(float t) {\n"                                                                        \
  "  int n = clamp(int(_ColorCount + 0.5), 0, 8);\n"                                                   \
  "  if (n == 0) return vec4(1.0);\n"                                                                  \
  "  if (t <= _ColorAnchors[0]) return _Colors[0];\n"                                                  \
  "  for (int i = 1; i < n; ++i) {\n"                                                                  \
  "    if (t <= _ColorAnchors[i]) {\n"                                                                 \
  "      float f = (t - _ColorAnchors[i - 1]) / max(_ColorAnchors[i] - _ColorAnchors[i - 1], 1e-5);\n" \
  "      return mix(_Colors[i - 1], _Colors[i], f);\n"                                                 \
  "    }\n"                                                                                            \
  "  }\n"                                                                                              \
  "  return _Colors[n - 1];\n"                                                                         \
  "}\n"                                                                                                \
  "float alphaKeys(float t) {\n"                                                                       \
  "  int n = clamp(int(_AlphaCount + 0.5), 0, 8);\n"                                                   \
  "  if (n == 0) return 1.0;\n"                                                                        \
  "  if (t <= _AlphaAnchors[0]) return _Alphas[0];\n"                                                  \
  "  for (int i = 1; i < n; ++i) {\n"                                                                  \
  "    if (t <= _AlphaAnchors[i]) {\n"                                                                 \
  "      float f = (t - _AlphaAnchors[i - 1]) / max(_AlphaAnchors[i] - _AlphaAnchors[i - 1], 1e-5);\n" \
  "      return mix(_Alphas[i - 1], _Alphas[i], f);\n"                                                 \
  "    }\n"                                                                                            \
  "  }\n"                                                                                              \
  "  return _Alphas[n - 1];\n"                                                                         \
  "}\n"

// The key colour multiplies all four channels, so a key's own alpha fades the quad too. With red
// at 0 and blue at 1, u = 0.25 gives (0.75, 0, 0.25, 1) before the other factors. The same u
// addresses the texture and the gradient, so a quad whose uvs are cut, as in
// UiDrawList::addHorizontalFill, shows the matching part of the gradient and does not squeeze the
// whole of it into less width.
const char* const kLinearGradientFragment = TENDRILS_GRADIENT_COMMON R"(
void main() { fragColor = colorKeys(vUv.x) * _Color * vColor * texture(_MainTex, vUv); }
)";

const char* const kLinearAlphaGradientFragment = TENDRILS_GRADIENT_COMMON R"(
void main() {
  vec4 c = _Color * vColor * texture(_MainTex, vUv);
  fragColor = vec4(c.rgb, c.a * alphaKeys(vUv.x));
}
)";

// Doubling the distance from uv (0.5, 0.5) puts 1 at the edge midpoints; the corners reach about
// 1.41, where the last key holds. A last key of alpha 0 at anchor 1 therefore gives a clean disc
// with empty corners, while a non-zero one fills them. Distance is measured in uv, so a quad that
// is not square shows an ellipse, and the centre is the quad's own only when its uvs run from 0 to
// 1.
const char* const kRadialAlphaGradientFragment = TENDRILS_GRADIENT_COMMON R"(
void main() {
  vec4 c = _Color * vColor * texture(_MainTex, vUv);
  fragColor = vec4(c.rgb, c.a * alphaKeys(length(vUv - vec2(0.5)) * 2.0));
}
)";

#undef TENDRILS_GRADIENT_COMMON

}  // namespace engine::render::glsl
