// Mesa's software rasteriser and its LLVM JIT keep allocations for the life of the process and
// never free them; LeakSanitizer would fail every GL test program on them. Only driver modules are
// listed: leaks in our own code still fail. (The GL contexts in these programs are kept until exit so
// the driver stays loaded and its frames can be attributed to it.)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n"
         "leak:libdbus-1.so\n";
}
