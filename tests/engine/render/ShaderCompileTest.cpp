// Every program the renderer ships compiles and links in both dialects. The
// ES text is compiled as ES where the desktop driver accepts ES 3.0 shaders
// (ARB_ES3_compatibility, as Mesa does); elsewhere only its version line is
// swapped, which is then the one difference from the desktop text.
#include <gtest/gtest.h>

#include <cstring>

#include "GlTestWindow.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSource.h"

namespace {

using engine::ShaderDialect;
using engine::ShaderProgramKind;
namespace shader = engine::shader;

bool DesktopAcceptsEs3() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_ES3_compatibility") == 0) return true;
    }
    return false;
}

std::string ForThisDriver(const std::string& text, ShaderDialect dialect) {
    if (dialect == ShaderDialect::Desktop330 || DesktopAcceptsEs3()) return text;
    const std::string_view esHeader = shader::Header(ShaderDialect::Es300);
    EXPECT_EQ(text.compare(0, esHeader.size(), esHeader), 0) << "the ES text starts with its header";
    return std::string(shader::Header(ShaderDialect::Desktop330)) + text.substr(esHeader.size());
}

struct Case {
    ShaderProgramKind kind;
    ShaderDialect dialect;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << shader::Name(c.kind) << (c.dialect == ShaderDialect::Es300 ? " (ES 3.0)" : " (GL 3.3)");
}

class ShaderCompile : public ::testing::TestWithParam<Case> {};

TEST_P(ShaderCompile, CompilesAndLinks) {
    REQUIRE_GL_WINDOW();
    const Case c = GetParam();
    engine::ShaderProgram program;
    std::string error;
    const bool built =
        program.Build(shader::Name(c.kind), ForThisDriver(shader::VertexText(c.kind, c.dialect), c.dialect),
                      ForThisDriver(shader::FragmentText(c.kind, c.dialect), c.dialect), &error);
    EXPECT_TRUE(built) << error;
    EXPECT_TRUE(program.Valid());
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ShaderCompile,
                         ::testing::Values(Case{ShaderProgramKind::Mesh, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::Mesh, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::Depth, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::Depth, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::Sky, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::Sky, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::MeshUnmapped, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::MeshUnmapped, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::GroundRound, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::GroundRound, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::GroundCylinder, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::GroundCylinder, ShaderDialect::Es300},
                                           Case{ShaderProgramKind::GroundBox, ShaderDialect::Desktop330},
                                           Case{ShaderProgramKind::GroundBox, ShaderDialect::Es300}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             std::string name = shader::Name(p.param.kind);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name + (p.param.dialect == ShaderDialect::Es300 ? "_es300" : "_gl330");
                         });

TEST(ShaderCompileErrors, NameTheProgramStageAndDriverLog) {
    REQUIRE_GL_WINDOW();
    engine::ShaderProgram program;
    std::string error;
    const std::string header(shader::Header(ShaderDialect::Desktop330));
    EXPECT_FALSE(program.Build("broken", header + "void main() { gl_Position = undefinedThing; }",
                               shader::FragmentText(ShaderProgramKind::Depth, ShaderDialect::Desktop330),
                               &error));
    EXPECT_FALSE(program.Valid());
    EXPECT_NE(error.find("broken vertex shader"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << "the driver's log is kept: " << error;
}

}  // namespace
