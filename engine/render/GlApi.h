#pragma once
// The OpenGL entry points the renderer calls, declared straight from the
// system headers and resolved by the linker against libGL: the renderer only
// uses GL 3.3 core / GLES 3.0 functions, which every driver we ship on
// exports, so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
