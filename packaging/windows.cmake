# SPDX-License-Identifier: MIT
# The Windows download: shell_game.exe with its icon and version information, in a zip beside a readme,
# the licence and the notices of the libraries linked into it.

# The icon in the sizes that Windows picks from: 16 and 32 for title bars and lists, 48 and 256 for
# Explorer's larger views.
find_program(SHELL_GAME_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SHELL_GAME_IMAGEMAGICK_CONVERT convert REQUIRED)
set(icon_source ${PROJECT_SOURCE_DIR}/data/icons/shell_game.svg)
set(shell_game_icon ${CMAKE_CURRENT_BINARY_DIR}/shell_game.ico)
set(icon_pngs)
set(icon_commands)
foreach(size 16 32 48 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/shell_game-${size}.png)
    list(APPEND icon_commands
        COMMAND ${SHELL_GAME_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_source})
    list(APPEND icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${shell_game_icon}
    ${icon_commands}
    COMMAND ${SHELL_GAME_IMAGEMAGICK_CONVERT} ${icon_pngs} ${shell_game_icon}
    DEPENDS ${icon_source}
    VERBATIM)

# A library of its own, since windres takes none of the C++ warning flags that the program passes on.
file(STRINGS LICENSE shell_game_copyright REGEX "^Copyright" LIMIT_COUNT 1)
set(shell_game_publisher "The shell_game authors")
configure_file(packaging/windows/shell_game.rc.in shell_game.rc @ONLY)
add_library(shell_game_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/shell_game.rc ${shell_game_icon})
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/shell_game.rc
    PROPERTIES OBJECT_DEPENDS ${shell_game_icon})
target_link_libraries(shell_game PRIVATE shell_game_resources)

# The zip unpacks into one folder: the program and its texts, with the line ends that Notepad expects.
# README.txt.in begins with a byte order mark, without which older Notepad takes its Cyrillic for the
# ANSI code page's.
install(TARGETS shell_game RUNTIME DESTINATION .)
configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/THIRD-PARTY-NOTICES.txt.in THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
    DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME shell_game-${PROJECT_VERSION}-windows-x86_64)
# The names of the zip and of the installer, for the checks that look for them.
file(CONFIGURE OUTPUT package_file_name CONTENT "${CPACK_PACKAGE_FILE_NAME}.zip\n")
file(CONFIGURE OUTPUT installer_file_name CONTENT "${CPACK_PACKAGE_FILE_NAME}.exe\n")
set(CPACK_STRIP_FILES ON)
# The same downloads from two builds of one commit: the program's header without the time it was linked,
# and the packed files with the commit's time.
target_link_options(shell_game PRIVATE -Wl,--no-insert-timestamp)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/file_times.cmake)

# The installer, made with NSIS from the script in packaging/windows. The game's Russian name is the one that the
# Start menu and the list of apps show, as its banner does.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_PACKAGE_VENDOR ${shell_game_publisher})
set(CPACK_PACKAGE_INSTALL_DIRECTORY shell_game)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY shell_game)
set(CPACK_NSIS_DISPLAY_NAME Напёрстки)
set(CPACK_NSIS_MUI_ICON ${shell_game_icon})
set(CPACK_NSIS_MUI_UNIICON ${shell_game_icon})
set(CPACK_SHELL_GAME_COPYRIGHT "${shell_game_copyright}, MIT License")
set(CPACK_SHELL_GAME_INSTALLER_DESCRIPTION "Установка игры НАПЁРСТКИ")
# The shortcut's comment, as the desktop entry has it.
set(CPACK_SHELL_GAME_COMMENT "Follow the coin as the boxes are shuffled")
set(CPACK_SHELL_GAME_COMMENT_RU "Следите за монеткой, пока ящики перемешиваются")
include(CPack)
