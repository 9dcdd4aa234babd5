// What LeakSanitizer leaves out in a sanitizer build; the game, every test and the fuzzers link it.
// fontconfig keeps its configuration and font caches for the life of the process: FcInit's objects are
// only freed by FcFini, which the font lookup cannot call while other code may hold fontconfig objects.
// That memory is the library's, never the game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer looks for leaks at exit, starting from the globals of every library still loaded. SDL
// unloads Mesa's OpenGL driver (libEGL_mesa, swrast_dri, libglapi) when a window's renderer goes, and the
// blocks the driver still holds in its globals (its option strings, its screen) then point from nowhere:
// they were reported as leaks of an "<unknown module>" that no suppression can name. A sanitizer build
// therefore never unloads a shared library: dlclose leaves it mapped, and its globals are looked at too.
extern "C" int dlclose(void*) {
    return 0;
}
#endif
