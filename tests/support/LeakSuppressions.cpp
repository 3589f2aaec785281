// LeakSanitizer suppressions, compiled into every test executable (the
// render, widget and window tests open a GL window) so that the sanitizer
// build needs no extra environment. The GL driver (Mesa and its LLVM shader compiler), the X
// client libraries, SDL and D-Bus keep allocations for the life of the
// process, which LeakSanitizer reports at exit; none of them are ours. The
// hook is only looked up when LeakSanitizer is linked in.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libSDL2\n"
           "leak:libdbus\n";
}
