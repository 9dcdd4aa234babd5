// What LeakSanitizer leaves out in a sanitizer build; the game, every test and the fuzzers link it.
// fontconfig keeps its configuration and font caches for the life of the process: FcInit's objects are
// only freed by FcFini, which the font lookup cannot call while other code may hold fontconfig objects.
// That memory is the library's, never the game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
