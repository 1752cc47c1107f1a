# SPDX-License-Identifier: MIT
# Installs the program with its manual pages and desktop entry, and packages them as a Debian game.
include(GNUInstallDirs)

option(SHELL_GAME_GZIP_MANUALS "Install the manual pages gzipped, as Debian packages do" OFF)

install(TARGETS shell_game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The entry names the program by its full path: a desktop session's PATH may lack /usr/games.
configure_file(shell_game/shell_game.desktop.in shell_game.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/shell_game.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(shell_game_manuals
    shell_game/shell_game.6 ${CMAKE_INSTALL_MANDIR}/man6
    shell_game/shell_game.ru.6 ${CMAKE_INSTALL_MANDIR}/ru/man6)
while(shell_game_manuals)
    list(POP_FRONT shell_game_manuals page destination)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
    if(SHELL_GAME_GZIP_MANUALS)
        # Without a name or a time stamp inside, so that the package is the same on every build.
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/${destination}/shell_game.6)
        add_custom_command(OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
            COMMAND gzip -9nf ${copy}
            DEPENDS ${source}
            VERBATIM)
        list(APPEND shell_game_gzipped_manuals ${copy}.gz)
        install(FILES ${copy}.gz DESTINATION ${destination})
    else()
        install(FILES ${source} DESTINATION ${destination} RENAME shell_game.6)
    endif()
endwhile()
if(shell_game_gzipped_manuals)
    add_custom_target(shell_game_manuals ALL DEPENDS ${shell_game_gzipped_manuals})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "shell_game maintainers")
set(CPACK_PACKAGE_CONTACT "Seed 48112625 maintainers <maintainers@users.noreply.c-seed-48112625.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shell game in Russian, on the console")
set(CPACK_PACKAGE_DESCRIPTION "The program hides a coin in one of three numbered boxes and says
which box holds it. The player says how many times to shuffle the boxes;
after each shuffle the program shows their order. Then the player guesses
the position of the coin's box in the last order shown. The texts are in
Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# Debian's package names allow no underscore.
set(CPACK_DEBIAN_PACKAGE_NAME shell-game)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The tree is the same for every processor but the program, which a cross build's tests run under
# emulation; the check of the tree, which starts the program itself, is the native build's.
if(SHELL_GAME_TESTS AND NOT CMAKE_CROSSCOMPILING)
    # Installs into a scratch root and checks the tree the way a packager would.
    set(root ${CMAKE_CURRENT_BINARY_DIR}/installed)
    add_test(NAME install_into_scratch_root
        COMMAND sh -c "rm -rf \"$1\" && DESTDIR=\"$1\" \"$2\" --install \"$3\"" sh
            ${root} ${CMAKE_COMMAND} ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(install_into_scratch_root PROPERTIES FIXTURES_SETUP installed)
    add_test(NAME installed_files
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed_files.sh ${root} ${CMAKE_INSTALL_PREFIX})
    set_tests_properties(installed_files PROPERTIES FIXTURES_REQUIRED installed)
endif()
