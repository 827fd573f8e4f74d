# Installs the build into a fresh prefix and checks it as a desktop would read it: exactly the
# files a player's system needs, icons of their sizes, a desktop entry and AppStream metadata
# that validate, and a binary that answers the project's version.
#   cmake -DBUILD=DIR -DPREFIX=DIR -DAPP_ID=ID -DVERSION=X.Y.Z -DSCREENSHOT=FILE -P check_install.cmake
set(faults "")
macro(fault text)
  list(APPEND faults "${text}")
endmacro()

# Width and height from a PNG's header, or empty when the file is not a PNG.
function(png_size file out)
  file(READ ${file} head HEX LIMIT 24)
  if(NOT head MATCHES "^89504e470d0a1a0a")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING ${head} 32 8 w)
  string(SUBSTRING ${head} 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (exit ${rc})")
endif()

set(expected
    bin/upmerge
    lib/upmerge/upmerge_http.so
    share/applications/${APP_ID}.desktop
    share/doc/upmerge/LICENSE
    share/man/man6/upmerge.6.gz
    share/metainfo/${APP_ID}.metainfo.xml)
foreach(size 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/upmerge.png)
endforeach()
list(SORT expected)
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  fault("installed ${installed}\n  expected  ${expected}")
endif()

foreach(size 48 64 128 256 512)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/upmerge.png)
  if(EXISTS ${png})
    png_size(${png} got)
    if(NOT got STREQUAL "${size}x${size}")
      fault("${png}: ${got}, not ${size}x${size}")
    endif()
  endif()
endforeach()
png_size(${SCREENSHOT} shot)
if(NOT shot STREQUAL "720x1280")
  fault("the screenshot ${SCREENSHOT} is '${shot}', not a 720x1280 PNG")
endif()

file(READ ${PREFIX}/share/man/man6/upmerge.6.gz man HEX LIMIT 2)
if(NOT man STREQUAL "1f8b")
  fault("the man page is not gzipped")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  fault("desktop-file-validate or appstreamcli is missing (scripts/setup)")
else()
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    fault("desktop-file-validate: ${out}")
  endif()
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fault("appstreamcli validate: ${out}")
  endif()
endif()

file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  fault("the metainfo has no release ${VERSION}")
endif()
execute_process(COMMAND ${PREFIX}/bin/upmerge --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "upmerge ${VERSION}\n")
  fault("installed upmerge --version said '${out}' (exit ${rc})")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the install under ${PREFIX} is not right:\n  ${text}")
endif()
file(REMOVE_RECURSE ${PREFIX})
