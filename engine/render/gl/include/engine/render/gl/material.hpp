#pragma once
// A material: a shader plus named properties (floats, colours, float arrays, colour arrays, textures)
// that the shader reads as uniforms of the same name. A material is a value: copying gives an
// independent instance, so each renderer component can own and change its own. Copies share storage
// until one of them is written (copy on write), which keeps per-frame submission cheap and lets the
// renderer batch draws whose materials were never changed apart.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/shader.hpp"

namespace engine::render {

class Material {
 public:
  Material();  // "Lit", white
  explicit Material(Shader shader, const Color& color = Color::white());
  // Unknown shader names log an error (through ShaderLibrary::find) and return none.
  static std::optional<Material> create(std::string_view shaderName);

  Shader shader() const;
  void setShader(Shader shader);

  // The main colour, property "_Color".
  Color color() const;
  void setColor(const Color& color);

  void setFloat(std::string_view name, float value);
  void setColor(std::string_view name, const Color& value);
  void setVector(std::string_view name, const Vec4& value);  // stored as a colour (x, y, z, w)
  // Arrays longer than 8 keep their first 8 entries (the shaders' limit) and log a warning.
  void setFloatArray(std::string_view name, std::vector<float> values);
  void setColorArray(std::string_view name, std::vector<Color> values);
  void setTexture(std::string_view name, TextureHandle texture);

  std::optional<float> getFloat(std::string_view name) const;
  std::optional<Color> getColor(std::string_view name) const;
  // Empty when unset. The span is valid until this material is next written.
  std::span<const float> getFloatArray(std::string_view name) const;
  std::span<const Color> getColorArray(std::string_view name) const;
  TextureHandle getTexture(std::string_view name) const;
  bool hasProperty(std::string_view name) const;

  // Equal for copies that share storage: the renderer's batching key.
  const void* identity() const { return data_.get(); }

  struct Data {
    Shader shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::vector<float>, std::less<>> floatArrays;
    std::map<std::string, std::vector<Color>, std::less<>> colorArrays;
    std::map<std::string, TextureHandle, std::less<>> textures;
  };
  const Data& data() const { return *data_; }

 private:
  Data& mutableData();
  std::shared_ptr<Data> data_;
};

}  // namespace engine::render
