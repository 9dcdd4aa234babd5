# The browser build's libraries: the static libraries scripts/build-web makes from Debian's source packages
# (in PURRFALL_WEB_PREFIX), under the names the desktop build finds them by, so that every target links them
# the same way. What a browser has no use for (fontconfig, libpq) is an empty target: the code behind it is left
# out of this build (see the #if __EMSCRIPTEN__ parts); libcurl's place is taken by web/fetch.
set(PURRFALL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/build-web installed the libraries")
set(prefix "${PURRFALL_WEB_PREFIX}")
if(NOT EXISTS "${prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${prefix}: run scripts/build-web --deps first")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${prefix}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${prefix}")

function(purrfall_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARG_LIBS})
    list(APPEND files "${prefix}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files};${ARG_OPTIONS}")
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
endfunction()

purrfall_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${prefix}/include/SDL2;${prefix}/include")
purrfall_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image INCLUDES "${prefix}/include/SDL2")
purrfall_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf harfbuzz freetype INCLUDES "${prefix}/include/SDL2")
purrfall_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES "${prefix}/include")
purrfall_web_library(PkgConfig::BOX2D LIBS box2d INCLUDES "${prefix}/include")
purrfall_web_library(PkgConfig::SQLITE3 LIBS sqlite3 INCLUDES "${prefix}/include")
purrfall_web_library(OpenSSL::Crypto LIBS crypto INCLUDES "${prefix}/include")
# OpenAL is emscripten's own, over Web Audio.
purrfall_web_library(PkgConfig::OPENAL OPTIONS "-lopenal")
purrfall_web_library(PkgConfig::FONTCONFIG)
purrfall_web_library(PkgConfig::LIBPQ)
# libcurl's easy interface, the part the game uses, over the browser's fetch.
add_library(purrfall_curl_over_fetch STATIC ${CMAKE_SOURCE_DIR}/web/fetch/CurlOverFetch.c)
target_include_directories(purrfall_curl_over_fetch PUBLIC ${CMAKE_SOURCE_DIR}/web/fetch/include)
purrfall_web_library(CURL::libcurl OPTIONS purrfall_curl_over_fetch)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
