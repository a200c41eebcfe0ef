# Installs the game the way Linux desktop games are laid out, and packs that tree into a .deb.
# The game finds its assets at ../share/lineracer from its bin/ folder, so any prefix works.
set(LINERACER_APP_ID org.lineracer.LineRacer)
set(LINERACER_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(LINERACER_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS lineracer RUNTIME DESTINATION bin)
install(DIRECTORY ${LINERACER_ASSETS_DIR}/ DESTINATION share/lineracer)
install(FILES ${LINERACER_PACKAGING_DIR}/${LINERACER_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${LINERACER_PACKAGING_DIR}/${LINERACER_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LINERACER_PACKAGING_DIR}/lineracer.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${LINERACER_APP_ID}.svg)

# The icon is drawn once as SVG; the fixed hicolor sizes are rendered from it at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(LINERACER_ICON_SIZES 48 64 128 256 512)
set(icon_outputs)
foreach(size ${LINERACER_ICON_SIZES})
  set(png ${LINERACER_PACKAGING_OUT}/icons/${size}x${size}/${LINERACER_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LINERACER_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${LINERACER_PACKAGING_DIR}/lineracer.svg
    DEPENDS ${LINERACER_PACKAGING_DIR}/lineracer.svg
    COMMENT "Drawing the ${size}x${size} application icon")
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  list(APPEND icon_outputs ${png})
endforeach()

# Debian wants manual pages compressed; -n keeps the file the same from build to build.
set(man ${LINERACER_PACKAGING_OUT}/lineracer.6.gz)
add_custom_command(OUTPUT ${man}
  COMMAND gzip -9 -n -c ${LINERACER_PACKAGING_DIR}/lineracer.6 > ${man}
  DEPENDS ${LINERACER_PACKAGING_DIR}/lineracer.6
  COMMENT "Compressing the manual page")
install(FILES ${man} DESTINATION share/man/man6)
add_custom_target(packaging_files ALL DEPENDS ${icon_outputs} ${man})

# The .deb: `cpack --config build/release/CPackConfig.cmake` (or the build's `package` target).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lineracer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Line Racer developers")
set(CPACK_PACKAGE_CONTACT "The Line Racer developers <maintainers@users.noreply.c-seed-ba2c0a20.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button 3D racing game")
set(CPACK_PACKAGE_DESCRIPTION "Hold the drive button to race your car along its line, release it to brake,\nand time the run past the hammers, pendulums and sliding walls that cross the road.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lineracer.org/)
# The shared libraries (SDL2, SDL2_mixer, epoxy, Bullet, SQLite, FreeType) come from
# dpkg-shlibdeps with their versions; the font and a GL driver are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The installed tree is tested from a temporary prefix; the validators run when installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
add_test(NAME packaging_install_and_run
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/packaging/install-test
          -DAPP_ID=${LINERACER_APP_ID} "-DICON_SIZES=${LINERACER_ICON_SIZES}"
          -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE} -DAPPSTREAMCLI=${APPSTREAMCLI}
          -P ${LINERACER_PACKAGING_DIR}/tests/InstallAndRun.cmake)
set_tests_properties(packaging_install_and_run PROPERTIES TIMEOUT 300)
add_test(NAME packaging_windowed_frames_repeat
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:lineracer> -DWORK=${CMAKE_BINARY_DIR}/packaging/frames-test
          -P ${LINERACER_PACKAGING_DIR}/tests/WindowedFramesRepeat.cmake)
set_tests_properties(packaging_windowed_frames_repeat PROPERTIES TIMEOUT 300)
# The phone build compiles the same shaders as GLES 3.0; glslang checks both variants here.
find_program(GLSLANG_VALIDATOR glslangValidator)
file(GLOB_RECURSE LINERACER_GL_RENDERER CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*/GlRenderer.cpp)
if(GLSLANG_VALIDATOR)
  add_test(NAME packaging_shaders_gles
    COMMAND ${CMAKE_COMMAND} "-DRENDERER=${LINERACER_GL_RENDERER}"
            -DGLSLANG=${GLSLANG_VALIDATOR} -DWORK=${CMAKE_BINARY_DIR}/packaging/shaders-test
            -P ${LINERACER_PACKAGING_DIR}/tests/ShadersGles.cmake)
endif()
