# The game's online games service (src/online): on the game and its recorder. The desktop's
# transport is cpp-httplib's; the browser build leaves that transport and its installer out and
# plugs its own (emscripten_fetch) into online/transport.h.
file(GLOB_RECURSE ONLINE_SOURCES CONFIGURE_DEPENDS src/online/*.cpp)
if(EMSCRIPTEN)
  list(FILTER ONLINE_SOURCES EXCLUDE REGEX "/(httplib_transport|install)\\.cpp$")
endif()
add_library(upmerge_online STATIC ${ONLINE_SOURCES})
target_link_libraries(upmerge_online PUBLIC upmerge_sim PRIVATE upmerge_warnings)
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(upmerge_online PRIVATE PkgConfig::HTTPLIB)
  # The game's --games-server.
  target_link_libraries(upmerge PRIVATE upmerge_online)
  target_compile_definitions(upmerge PRIVATE UPMERGE_VERSION="${PROJECT_VERSION}")
endif()
