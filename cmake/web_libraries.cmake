# The libraries of the browser build, as scripts/web-libs builds them from Debian's sources into
# its cache (one folder a library, named by its Debian version, behind a link named for the
# library). They stand in for the desktop's find_package targets under the same names.
set(UPMERGE_WEB_LIBS "$ENV{HOME}/.cache/upmerge-web" CACHE PATH
    "Folder of the web libraries scripts/web-libs builds")
if(DEFINED ENV{UPMERGE_WEB_LIBS})
  set(UPMERGE_WEB_LIBS "$ENV{UPMERGE_WEB_LIBS}" CACHE PATH "" FORCE)
endif()

function(upmerge_web_library target name lib)
  set(prefix "${UPMERGE_WEB_LIBS}/${name}")
  if(NOT EXISTS "${prefix}/lib/${lib}")
    message(FATAL_ERROR "${prefix}/lib/${lib} is missing: run scripts/web-libs (or scripts/setup-web)")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${prefix}/lib/${lib}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

upmerge_web_library(SQLite::SQLite3 sqlite libsqlite3.a "${UPMERGE_WEB_LIBS}/sqlite/include")
upmerge_web_library(SDL2::SDL2 sdl2 libSDL2.a "${UPMERGE_WEB_LIBS}/sdl2/include/SDL2")
upmerge_web_library(upmerge_web_freetype freetype libfreetype.a)
upmerge_web_library(SDL2_ttf::SDL2_ttf sdl2_ttf libSDL2_ttf.a "${UPMERGE_WEB_LIBS}/sdl2_ttf/include/SDL2")
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE upmerge_web_freetype SDL2::SDL2)

# nlohmann-json is headers only: Debian's own, seen through a folder that holds nothing else, so
# no other host header can reach the web build.
set(json_dir "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${json_dir}")
file(CREATE_LINK /usr/include/nlohmann "${json_dir}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${json_dir}")

# Exceptions as WebAssembly's own: the driver's guard against a missed check stays a guard.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
