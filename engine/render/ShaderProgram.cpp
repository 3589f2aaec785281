/*
 * Turns a vertex and a fragment text into one linked GL program and sets uniforms. Build drops the
 * program held before, compiles both stages through CompileStage, links them and stores the id
 * only once linking succeeded, so id_ is either 0 or a linked program. The Set functions write to
 * whichever program is current, so Use has to come before them, while Location asks this object's
 * own program.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

#include "engine/render/GlApi.h"

namespace engine {

namespace {
// GL's length counts the closing zero and is 0 when there is no log. The buffer holds at least one
// zero byte, so an absent log gives an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Release() {
    if (id_) glDeleteProgram(id_);
    // Zeroed so that a later Release, from Build or the destructor, does not delete the id again.
    id_ = 0;
}

// The caller owns the returned shader and must delete it. On failure the log is read before the
// shader is deleted, as it goes with the shader.
unsigned ShaderProgram::CompileStage(unsigned stage, const std::string& text, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    if (!shader) {
        if (error) *error = "glCreateShader failed (no current GL context?)";
        return 0;
    }
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexText,
                          const std::string& fragmentText, std::string* error) {
    // Released before compiling, so a failed Build leaves the object invalid and not holding the
    // old program.
    Release();
    std::string log;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexText, &log);
    if (!vs) {
        if (error) *error = name + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentText, &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = name + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps what it needs; the stages can go at once.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = name + " program link: " + ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

ShaderDialect ShaderProgram::ContextDialect() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind from position 0 can match only at the start, which makes this a prefix test. A null
    // version string falls through to the desktop dialect.
    return version && std::string_view(version).rfind("OpenGL ES", 0) == 0 ? ShaderDialect::Es300
                                                                           : ShaderDialect::Desktop330;
}

void ShaderProgram::Use() const {
    glUseProgram(id_);
}

int ShaderProgram::Location(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void ShaderProgram::Set(int location, float v) {
    glUniform1f(location, v);
}
void ShaderProgram::Set(int location, const Vec2& v) {
    glUniform2f(location, v.x, v.y);
}
void ShaderProgram::Set(int location, const Vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void ShaderProgram::Set(int location, const Mat4& m) {
    // glm stores matrices column by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::SetInt(int location, int v) {
    glUniform1i(location, v);
}

}  // namespace engine
