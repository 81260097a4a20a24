// Test programs that open a GL context link this file. Mesa's drivers keep caches for the life
// of the process, which LeakSanitizer reports at exit; only those libraries are excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:dri2\nleak:libxcb\n";
}

// The software GL driver is unloaded when its display closes, before the leak check at exit, so
// what it keeps shows up under an unknown module that no suppression can name. Leak checking
// stays off in these GL programs only; every other suite keeps it, and address and
// undefined-behaviour checks stay on here too.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
