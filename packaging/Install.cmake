# What `cmake --install` lays out and what `cpack -G DEB` packs: the game, its art beside it under
# share/splitshot (where the binary looks for it), a desktop entry, icons rendered from the logo and
# the AppStream metadata.
include(GNUInstallDirs)

# The icon is the ball from the logo, drawn at the sizes desktops ask for.
add_executable(splitshot_icon tools/icon/render_icon.cpp)
target_compile_options(splitshot_icon PRIVATE ${SPLITSHOT_WARNINGS})
target_link_libraries(splitshot_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(SPLITSHOT_ICON_SIZES 16 24 32 48 64 128 256 512)
set(SPLITSHOT_ICON_FILES)
foreach(size ${SPLITSHOT_ICON_SIZES})
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/splitshot.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    # The sanitizers' leak report on exit is about the image library, not the icon.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:splitshot_icon>
            ${CMAKE_CURRENT_SOURCE_DIR}/assets/ui/logo.svg ${size} ${icon} 842 52 186 186 "translate(862 56)"
    DEPENDS splitshot_icon ${CMAKE_CURRENT_SOURCE_DIR}/assets/ui/logo.svg
    VERBATIM)
  list(APPEND SPLITSHOT_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(splitshot_icons ALL DEPENDS ${SPLITSHOT_ICON_FILES})

configure_file(packaging/splitshot.metainfo.xml ${CMAKE_CURRENT_BINARY_DIR}/splitshot.metainfo.xml @ONLY)

install(TARGETS splitshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/splitshot PATTERN README.md EXCLUDE)
install(FILES packaging/splitshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/splitshot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME splitshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade shooter: fire upward at bouncing balls that split in two")
set(CPACK_PACKAGE_CONTACT "Splitshot maintainers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries come from the binary's own links; the font is found by name at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
