# The browser build's page: purrfall.js, its thread worker, the wasm and the data package (the content
# folder at /assets and the cut-down fonts at /fonts); scripts/build-web puts them beside web/shell.html
# (the page, which loads purrfall.js) in a folder of static files.
set(PURRFALL_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
add_custom_command(
  OUTPUT ${PURRFALL_WEB_FONTS}/NotoSansCJKjp-Regular.otf ${PURRFALL_WEB_FONTS}/NotoSansCJKjp-Bold.otf
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/assets ${PURRFALL_WEB_FONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/assets/localization/terms.json
  COMMENT "Cutting the fonts down to the game's texts")
add_custom_target(purrfall_web_fonts DEPENDS ${PURRFALL_WEB_FONTS}/NotoSansCJKjp-Regular.otf)
add_dependencies(purrfall purrfall_web_fonts)

# Threads: the game's workers (rendering, pictures, fonts, adverts, services) start from a pool made with
# the page; one asked for beyond it would start only once the page's thread is idle again, which a frame
# waiting on that worker never is. The pool covers the most the game runs at once.
set(PURRFALL_WEB_THREADS 24 CACHE STRING "Threads the page starts with")
set_target_properties(purrfall PROPERTIES SUFFIX ".js" ENABLE_EXPORTS OFF)
target_link_options(purrfall PRIVATE
  -pthread -fexceptions
  "SHELL:-s PTHREAD_POOL_SIZE=${PURRFALL_WEB_THREADS}"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=268435456"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s FETCH=1"
  "SHELL:-s EXIT_RUNTIME=0"
  # Function names in the wasm: a stuck or crashed page names where it is (about 4 % of its size).
  --profiling-funcs
  "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall,addRunDependency,removeRunDependency"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_purrfall_frame_stats,_purrfall_frame_stats_reset,_purrfall_state,_purrfall_click_point,_purrfall_play_hint,_purrfall_hold_after_active,_purrfall_held,_purrfall_fixed_clock"
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PURRFALL_WEB_FONTS}@/fonts"
  # What the page never reads: the notes, the desktop's menu entry and icons, the demo scenes.
  "SHELL:--exclude-file *README.md"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/meta"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/icon/hicolor"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/scene/demo")
