#pragma once
// One linked GL program. Needs a current GL context for every call,
// including the destructor.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ShaderSource.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with *error naming the program, the stage
    // and the driver's log. A program that was built before is replaced.
    bool Build(const std::string& name, const std::string& vertexText, const std::string& fragmentText,
               std::string* error);
    // Compiles one stage (GL_VERTEX_SHADER / GL_FRAGMENT_SHADER) and returns
    // the shader id, or 0 with *error holding the log.
    static unsigned CompileStage(unsigned stage, const std::string& text, std::string* error);

    // The dialect the current context compiles: ES 3.0 on an OpenGL ES
    // context, else desktop GLSL 3.30.
    static ShaderDialect ContextDialect();

    bool Valid() const { return id_ != 0; }
    unsigned Id() const { return id_; }
    void Use() const;
    // -1 when the program has no such active uniform (GL ignores writes to -1).
    int Location(const char* name) const;

    static void Set(int location, float v);
    static void Set(int location, const Vec2& v);
    static void Set(int location, const Vec3& v);
    static void Set(int location, const Mat4& m);
    static void SetInt(int location, int v);

private:
    void Release();
    unsigned id_ = 0;
};

}  // namespace engine
