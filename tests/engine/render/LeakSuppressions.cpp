// LeakSanitizer suppressions for this test executable, compiled in so that
// the sanitizer build needs no extra environment. The GL driver (Mesa's
// software renderer and its LLVM shader compiler), the X client library and
// D-Bus (which SDL starts) keep allocations for the life of the process,
// which LeakSanitizer reports at exit; none of them are ours. The hook is
// only looked up when LeakSanitizer is linked in.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa\n"
           "leak:libX11\n"
           "leak:libdbus\n";
}
