# libogg's configure checks with Debian 12's emscripten (wasm32, -pthread), recorded by
# scripts/build-web --record-checks from a build that ran them.
set(HAVE_STDDEF_H "1" CACHE INTERNAL "")
set(HAVE_STDINT_H "1" CACHE INTERNAL "")
set(HAVE_SYS_TYPES_H "1" CACHE INTERNAL "")
set(INCLUDE_INTTYPES_H "1" CACHE INTERNAL "")
set(INCLUDE_STDINT_H "1" CACHE INTERNAL "")
set(INCLUDE_SYS_TYPES_H "1" CACHE INTERNAL "")
