# fmtlib's configure checks with Debian 12's emscripten (wasm32, -pthread), recorded by
# scripts/build-web --record-checks from a build that ran them.
set(HAS_NULLPTR_WARNING "1" CACHE INTERNAL "")
set(has_std_0x_flag "1" CACHE INTERNAL "")
set(has_std_11_flag "1" CACHE INTERNAL "")
