cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks the installed game: its files, that it
# races headless with the assets of that prefix, that the manual page lists every flag of
# --help, that the metainfo's newest release is the program's version, and the validators.
function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  fail("cmake --install into ${PREFIX} failed")
endif()

set(game ${PREFIX}/bin/lineracer)
set(expected ${game} ${PREFIX}/share/lineracer/scenes/index.json
  ${PREFIX}/share/applications/${APP_ID}.desktop ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
  ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg ${PREFIX}/share/man/man6/lineracer.6.gz)
foreach(size ${ICON_SIZES})
  list(APPEND expected ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${f})
    fail("not installed: ${f}")
  endif()
endforeach()

# A clean player: its own user folders, no assets override, started away from the build.
set(env ${CMAKE_COMMAND} -E env --unset=LINERACER_ASSETS
  XDG_DATA_HOME=${PREFIX}/user/data XDG_CONFIG_HOME=${PREFIX}/user/config)
execute_process(COMMAND ${env} ${game} --headless --race 0 --autoplay --seed 1
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
  fail("the installed game did not finish race 0 (exit ${rc}):\n${out}\n${err}")
endif()
string(FIND "${err}" "Assets in ${PREFIX}/share/lineracer\n" at)
if(at EQUAL -1)
  fail("the installed game did not take the assets of its prefix:\n${err}")
endif()
if(NOT out MATCHES "race 0 qualifier: (won|lost)")
  fail("no outcome line for race 0:\n${out}")
endif()

execute_process(COMMAND ${game} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(rc OR NOT version MATCHES "^Line Racer ([0-9.]+) \\(commit [^)]+\\)\n$")
  fail("--version printed \"${version}\"")
endif()
set(number ${CMAKE_MATCH_1})
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<releases>[ \n]*<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL number)
  fail("the metainfo's newest release is not ${number}")
endif()

# Every flag of --help has its entry in the manual page (where a dash is written \-).
execute_process(COMMAND ${game} --help OUTPUT_VARIABLE usage)
execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man6/lineracer.6.gz OUTPUT_VARIABLE man)
string(REGEX MATCHALL "--[a-z][a-z-]*" flags "${usage}")
list(REMOVE_DUPLICATES flags)
foreach(flag ${flags})
  string(REPLACE "-" "\\-" written "${flag}")
  string(FIND "${man}" "${written}" at)
  if(at EQUAL -1)
    fail("the manual page does not list ${flag}")
  endif()
endforeach()

if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc OR out)
    fail("desktop-file-validate:\n${out}")
  endif()
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    fail("appstreamcli validate:\n${out}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
