// Every program the renderer ships compiles and links in both dialects. The
// ES text is compiled as ES where the desktop driver accepts ES 3.0 shaders
// (ARB_ES3_compatibility, as Mesa does); elsewhere only its version line is
// swapped, which is then the one difference from the desktop text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "GlTestWindow.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSource.h"

namespace {

using engine::ShaderDialect;
using engine::ShaderProgramKind;
namespace shader = engine::shader;

// Needs a current GL context, so callers must have passed REQUIRE_GL_WINDOW. Extensions are asked
// for one at a time because a core profile no longer offers them as a single string.
bool DesktopAcceptsEs3() {
    // Starting at zero means a failed query reads as no extensions, which leads to the header
    // swap.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_ES3_compatibility") == 0) return true;
    }
    return false;
}

// Gives back the text to compile on this driver: unchanged for the desktop dialect or where ES is
// accepted, otherwise the same body under the desktop header. The driver is not queried for
// desktop text, as the first condition already decides.
std::string ForThisDriver(const std::string& text, ShaderDialect dialect) {
    if (dialect == ShaderDialect::Desktop330 || DesktopAcceptsEs3()) return text;
    const std::string_view esHeader = shader::Header(ShaderDialect::Es300);
    // An ASSERT cannot be used in a function that returns a value, so a mismatch is recorded and
    // the cut below still happens.
    EXPECT_EQ(text.compare(0, esHeader.size(), esHeader), 0) << "the ES text starts with its header";
    return std::string(shader::Header(ShaderDialect::Desktop330)) + text.substr(esHeader.size());
}

// Every program in every dialect.
using Case = std::tuple<ShaderProgramKind, ShaderDialect>;

// The suffix keeps the names unique, since each of the seven programs appears once per dialect,
// making 14 tests.
std::string CaseName(const Case& c) {
    return std::string(shader::Name(std::get<0>(c))) +
           (std::get<1>(c) == ShaderDialect::Es300 ? "_es300" : "_gl330");
}

class ShaderCompile : public ::testing::TestWithParam<Case> {};

TEST_P(ShaderCompile, CompilesAndLinks) {
    REQUIRE_GL_WINDOW();
    const auto [kind, dialect] = GetParam();
    engine::ShaderProgram program;
    std::string error;
    const bool built =
        program.Build(shader::Name(kind), ForThisDriver(shader::VertexText(kind, dialect), dialect),
                      ForThisDriver(shader::FragmentText(kind, dialect), dialect), &error);
    // Not an ASSERT, so the program's own validity is still checked when the build fails.
    EXPECT_TRUE(built) << error;
    EXPECT_TRUE(program.Valid());
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, ShaderCompile,
    ::testing::Combine(::testing::Values(ShaderProgramKind::Mesh, ShaderProgramKind::Depth,
                                         ShaderProgramKind::Sky, ShaderProgramKind::MeshUnmapped,
                                         ShaderProgramKind::GroundRound, ShaderProgramKind::GroundCylinder,
                                         ShaderProgramKind::GroundBox),
                       ::testing::Values(ShaderDialect::Desktop330, ShaderDialect::Es300)),
    [](const ::testing::TestParamInfo<Case>& p) { return CaseName(p.param); });

TEST(ShaderCompileErrors, NameTheProgramStageAndDriverLog) {
    REQUIRE_GL_WINDOW();
    engine::ShaderProgram program;
    std::string error;
    const std::string header(shader::Header(ShaderDialect::Desktop330));
    // The header and the fragment text are the renderer's own, leaving the undeclared name in the
    // vertex stage as the one intended error.
    EXPECT_FALSE(program.Build("broken", header + "void main() { gl_Position = undefinedThing; }",
                               shader::FragmentText(ShaderProgramKind::Depth, ShaderDialect::Desktop330),
                               &error));
    EXPECT_FALSE(program.Valid());
    // Build's first argument and the failing stage must both appear, so that a message points to
    // one shader among many.
    EXPECT_NE(error.find("broken vertex shader"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << "the driver's log is kept: " << error;
}

}  // namespace
