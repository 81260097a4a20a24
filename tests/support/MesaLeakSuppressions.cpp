// Test programs that open a GL context link this file. Mesa's drivers keep caches for the life
// of the process, which LeakSanitizer reports at exit; only those libraries are excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:dri2\nleak:libxcb\n";
}
