#pragma once
// A GLSL program written once for both desktop GL 3.3 core and GLES 3.0: sources carry no #version
// line; Compose puts the right header in front ("#version 330 core", or "#version 300 es" with
// default precisions), so the mobile port compiles the very same text.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

enum class GlslDialect { Gl330, Gles300 };

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  static std::string Compose(std::string_view body, GlslDialect dialect, bool fragment);

  // Compiles and links; on failure logs the name and the driver's message and returns false.
  bool Compile(const std::string& name, std::string_view vertexBody, std::string_view fragmentBody,
               GlslDialect dialect = GlslDialect::Gl330);
  bool valid() const { return program_ != 0; }
  const std::string& name() const { return name_; }
  const std::string& lastError() const { return lastError_; }

  void Use() const;
  // Uniform location, cached by name (-1 when the program has no such uniform).
  int Location(const char* uniform);
  unsigned program() const { return program_; }

 private:
  unsigned CompileStage(unsigned type, const std::string& source);
  std::string name_;
  std::string lastError_;
  unsigned program_ = 0;
  unsigned generation_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
