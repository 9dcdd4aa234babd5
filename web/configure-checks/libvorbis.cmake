# libvorbis's configure checks with Debian 12's emscripten (wasm32, -pthread), recorded by
# scripts/build-web --record-checks from a build that ran them.
set(HAVE_LIBM "1" CACHE INTERNAL "")
