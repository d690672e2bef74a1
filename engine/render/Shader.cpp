#include "engine/render/Shader.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Window.hpp"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

Shader::~Shader() {
  // Names of a context that is gone are not ours to delete any more.
  if (program_ && generation_ == Window::contextGeneration() && Window::isOpen()) glDeleteProgram(program_);
}

std::string Shader::Compose(std::string_view body, GlslDialect dialect, bool fragment) {
  std::string out;
  if (dialect == GlslDialect::Gl330) {
    out = "#version 330 core\n";
  } else {
    out = "#version 300 es\n";
    out += fragment ? "precision mediump float;\nprecision mediump int;\n" : "precision highp float;\n";
  }
  out += body;
  return out;
}

unsigned Shader::CompileStage(unsigned type, const std::string& source) {
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    lastError_ = buf.data();
    Log::Error("shader {}: {} stage does not compile: {}", name_, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
               lastError_);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Shader::Compile(const std::string& name, std::string_view vertexBody, std::string_view fragmentBody,
                     GlslDialect dialect) {
  name_ = name;
  lastError_.clear();
  locations_.clear();
  // An OpenGL ES context (a web page's) compiles only the ES dialect.
  if (Window::isGles()) dialect = GlslDialect::Gles300;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, Compose(vertexBody, dialect, false));
  const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, Compose(fragmentBody, dialect, true)) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {0};
    glGetProgramInfoLog(p, sizeof(buf), nullptr, buf);
    lastError_ = buf;
    Log::Error("shader {}: does not link: {}", name_, lastError_);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  generation_ = Window::contextGeneration();
  return true;
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
