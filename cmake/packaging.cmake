# SPDX-License-Identifier: MIT
# Installs the program with its manual pages, desktop entry, icons, software centre listing and notices,
# and packages them as a Debian game.
include(GNUInstallDirs)

# The name that software centres know the game by; the desktop entry, icons and listing carry it.
set(app_id io.github.shell_game.shellgame)
# The day of this version's release, for the changelog and the listing.
set(release_date 2026-12-24)
set(release_time "Thu, 24 Dec 2026 00:00:00 +0000")
# Debian's package names allow no underscore.
set(CPACK_DEBIAN_PACKAGE_NAME shell-game)
set(CPACK_PACKAGE_CONTACT "Seed 48112625 maintainers <maintainers@users.noreply.c-seed-48112625.example>")

# Folders made by the install get 0755 whatever the umask, so the package's modes never vary.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS shell_game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripping leaves the compiler's name and version in .comment, which nothing reads.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/shell_game\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")

# The launcher finds the program from where it lies, so that it works in any root it is unpacked into.
file(RELATIVE_PATH program_from_launcher ${CMAKE_INSTALL_FULL_LIBEXECDIR}/shell_game
    ${CMAKE_INSTALL_FULL_BINDIR}/shell_game)
configure_file(shell_game/in_window.sh.in in_window @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/in_window DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/shell_game)

# The entry names the launcher by its full path: a desktop session's PATH lacks libexec.
set(in_window ${CMAKE_INSTALL_FULL_LIBEXECDIR}/shell_game/in_window)
configure_file(shell_game/shell_game.desktop.in ${app_id}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(shell_game/shell_game.metainfo.xml.in ${app_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG sizes that software centres show, drawn from the SVG with
# `rsvg-convert -w N -h N shell_game/icons/shell_game.svg -o shell_game/icons/shell_game-N.png`.
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES shell_game/icons/shell_game.svg DESTINATION ${icons}/scalable/apps RENAME ${app_id}.svg)
foreach(size 64 128)
    install(FILES shell_game/icons/shell_game-${size}.png DESTINATION ${icons}/${size}x${size}/apps
        RENAME ${app_id}.png)
endforeach()

# Each gzipped without a name or a time stamp inside, so that the package is the same on every build.
function(add_gzipped source copy)
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${source}
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY shell_game_gzipped ${copy}.gz)
endfunction()

set(shell_game_manuals
    shell_game/shell_game.6 ${CMAKE_INSTALL_MANDIR}/man6
    shell_game/shell_game.ru.6 ${CMAKE_INSTALL_MANDIR}/ru/man6)
while(shell_game_manuals)
    list(POP_FRONT shell_game_manuals page destination)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
    if(SHELL_GAME_GZIP_MANUALS)
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/${destination}/shell_game.6)
        add_gzipped(${source} ${copy})
        install(FILES ${copy}.gz DESTINATION ${destination})
    else()
        install(FILES ${source} DESTINATION ${destination} RENAME shell_game.6)
    endif()
endwhile()

# The package's copyright notice and changelog, from templates whose first line is their licence line.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_PACKAGE_NAME})
# The licence's text, without its title and copyright line, as a paragraph of the copyright file.
file(READ LICENSE licence_text)
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" licence_text "${licence_text}")
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
foreach(template copyright changelog)
    file(READ shell_game/debian/${template}.in text)
    string(FIND "${text}" "\n" licence_line_end)
    math(EXPR body_begin "${licence_line_end} + 1")
    string(SUBSTRING "${text}" ${body_begin} -1 text)
    file(CONFIGURE OUTPUT debian/${template} CONTENT "${text}" @ONLY)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright DESTINATION ${doc_dir})
add_gzipped(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz DESTINATION ${doc_dir})

get_property(shell_game_gzipped GLOBAL PROPERTY shell_game_gzipped)
add_custom_target(shell_game_gzipped ALL DEPENDS ${shell_game_gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "shell_game maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shell game in Russian, on the console")
set(CPACK_PACKAGE_DESCRIPTION "The program hides a coin in one of three numbered boxes and says
which box holds it. The player says how many times to shuffle the boxes;
after each shuffle the program shows their order. Then the player guesses
the position of the coin's box in the last order shown. The texts are in
Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Named as Debian names packages, and written down for the checks that take it apart.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(DPKG_PROGRAM dpkg)
if(DPKG_PROGRAM)
    execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_FILE_NAME
        ${CPACK_DEBIAN_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
    file(CONFIGURE OUTPUT package_file_name CONTENT "${CPACK_DEBIAN_FILE_NAME}\n")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SHELL_GAME_AR ${CMAKE_AR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/deb_member_modes.cmake)
include(CPack)
