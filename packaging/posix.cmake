# SPDX-License-Identifier: MIT
# Installs the program with its manual pages, desktop entry, icons, software centre listing and notices,
# and packages them as a Debian game and as an RPM.
include(GNUInstallDirs)

# The name that software centres know the game by; the desktop entry, icons and listing carry it.
set(app_id io.github.shell_game.shellgame)

# The release day as a changelog gives it, with its day of the week (Sakamoto's rule).
if(NOT SHELL_GAME_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "SHELL_GAME_RELEASE_DATE is not a date YYYY-MM-DD: ${SHELL_GAME_RELEASE_DATE}")
endif()
set(release_year ${CMAKE_MATCH_1})
set(release_day ${CMAKE_MATCH_3})
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR month_index "${month} - 1")
list(GET month_offsets ${month_index} month_offset)
if(month LESS 3)
    math(EXPR year "${year} - 1")
endif()
math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${month_index} month_name)
set(release_time "${weekday_name}, ${release_day} ${month_name} ${release_year} 00:00:00 +0000")

# The newest release's notes in NEWS.md, a point to a line, as the items of the listing's release; an
# edit of NEWS.md configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS NEWS.md)
file(STRINGS NEWS.md news)
set(release_notes)
set(in_newest OFF)
foreach(line IN LISTS news)
    if(line MATCHES "^## ")
        if(in_newest)
            break()
        endif()
        set(in_newest ON)
    elseif(in_newest AND line MATCHES "^- (.*)")
        string(REPLACE "&" "&amp;" note "${CMAKE_MATCH_1}")
        string(REPLACE "<" "&lt;" note "${note}")
        string(APPEND release_notes "\n          <li>${note}</li>")
    endif()
endforeach()

# Debian's package names allow no underscore.
set(CPACK_DEBIAN_PACKAGE_NAME shell-game)
set(CPACK_PACKAGE_CONTACT "Seed 48112625 maintainers <maintainers@users.noreply.c-seed-48112625.example>")

# Folders made by CPack's install get 0755 whatever the umask, so the package's modes never vary.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The folders of the install, made 0755 first by make_folders.cmake and written down so that `uninstall`
# removes them again.
set(install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/shell_game ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_MANDIR}/ru/man6)
foreach(size scalable 64x64 128x128)
    list(APPEND install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
if(SHELL_GAME_DEBIAN_DOCS)
    list(APPEND install_folders ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_PACKAGE_NAME})
endif()
configure_file(packaging/make_folders.cmake.in make_folders.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/make_folders.cmake)
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
    VERBATIM)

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
configure_file(data/in_window.sh.in in_window @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/in_window DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/shell_game)

# The entry names the launcher by its full path: a desktop session's PATH lacks libexec.
set(in_window ${CMAKE_INSTALL_FULL_LIBEXECDIR}/shell_game/in_window)
configure_file(data/shell_game.desktop.in ${app_id}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/shell_game.metainfo.xml.in ${app_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG sizes that software centres show, drawn from the SVG with
# `rsvg-convert -w N -h N data/icons/shell_game.svg -o data/icons/shell_game-N.png`.
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES data/icons/shell_game.svg DESTINATION ${icons}/scalable/apps RENAME ${app_id}.svg)
foreach(size 64 128)
    install(FILES data/icons/shell_game-${size}.png DESTINATION ${icons}/${size}x${size}/apps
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

# The manual pages name the version and its day.
set(shell_game_manuals
    shell_game.6 ${CMAKE_INSTALL_MANDIR}/man6
    shell_game.ru.6 ${CMAKE_INSTALL_MANDIR}/ru/man6)
while(shell_game_manuals)
    list(POP_FRONT shell_game_manuals page destination)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${page})
    configure_file(data/${page}.in ${source} @ONLY)
    if(SHELL_GAME_GZIP_MANUALS)
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/${destination}/shell_game.6)
        add_gzipped(${source} ${copy})
        install(FILES ${copy}.gz DESTINATION ${destination})
    else()
        install(FILES ${source} DESTINATION ${destination} RENAME shell_game.6)
    endif()
endwhile()

# The package's copyright notice and changelog, from templates whose first line is their licence line;
# the notice names the GCC runtime library exception where the C++ runtime is linked in.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_PACKAGE_NAME})
# The licence's text, without its title and copyright line, as a paragraph of the copyright file.
file(READ LICENSE licence_text)
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" licence_text "${licence_text}")
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
file(RELATIVE_PATH program_file / ${CMAKE_INSTALL_FULL_BINDIR}/shell_game)
set(copyright_templates copyright)
if(SHELL_GAME_STATIC_RUNTIME)
    list(APPEND copyright_templates copyright_runtime)
endif()
function(read_template template variable)
    file(READ packaging/deb/${template}.in text)
    string(FIND "${text}" "\n" licence_line_end)
    math(EXPR body_begin "${licence_line_end} + 1")
    string(SUBSTRING "${text}" ${body_begin} -1 text)
    set(${variable} "${${variable}}${text}" PARENT_SCOPE)
endfunction()
set(copyright)
foreach(template IN LISTS copyright_templates)
    read_template(${template} copyright)
endforeach()
file(CONFIGURE OUTPUT debian/copyright CONTENT "${copyright}" @ONLY)
set(changelog)
read_template(changelog changelog)
file(CONFIGURE OUTPUT debian/changelog CONTENT "${changelog}" @ONLY)
if(SHELL_GAME_DEBIAN_DOCS)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright DESTINATION ${doc_dir})
    add_gzipped(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz DESTINATION ${doc_dir})
endif()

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
# Named as Debian names packages, for the machine that the program is built for, and written down for the
# checks that take it apart. A cross build's machine is its compiler's, as Debian and rpm name it;
# dpkg-shlibdeps finds the program's libraries in the cross C library's folder beside that compiler,
# through packaging/deb/cross_shlibdeps.sh, since that library names its package as another machine's.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE target_triplet OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    find_program(DPKG_ARCHITECTURE_PROGRAM dpkg-architecture)
    if(DPKG_ARCHITECTURE_PROGRAM)
        execute_process(COMMAND ${DPKG_ARCHITECTURE_PROGRAM} -t${target_triplet} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${target_triplet}/lib)
    file(CONFIGURE OUTPUT cpack_project.cmake CONTENT "set(SHLIBDEPS_EXECUTABLE sh
        \"${PROJECT_SOURCE_DIR}/packaging/deb/cross_shlibdeps.sh\" ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})\n")
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
else()
    find_program(DPKG_PROGRAM dpkg)
    if(DPKG_PROGRAM)
        execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
            OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    set(CPACK_DEBIAN_FILE_NAME
        ${CPACK_DEBIAN_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
    file(CONFIGURE OUTPUT package_file_name CONTENT "${CPACK_DEBIAN_FILE_NAME}\n")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The RPM for download, as Fedora and openSUSE name and file a game.
set(CPACK_RPM_PACKAGE_NAME ${CPACK_DEBIAN_PACKAGE_NAME})
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Games)
# CPack's own description is its placeholder, whose line is longer than rpmlint allows; Fedora's
# summaries begin with a capital.
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_PACKAGE_SUMMARY "Shell game in Russian, on the console")
# The project that makes the RPM for download is its packager. Two clones of one commit give the same
# RPM: its build time and the times of its files are the one that SOURCE_DATE_EPOCH gives (the last
# commit's, in packaging/release.sh), and its build host is no machine's name. file_times.cmake gives
# that time to the files that CPack installs, since rpm's clamp leaves older ones as they are, like a
# clone's sources; the clamp sets back the build-id links, which rpmbuild makes itself.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/file_times.cmake)
# Folders that the system's own packages own, so that removing the game leaves them.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    ${CMAKE_INSTALL_FULL_LIBEXECDIR} ${CMAKE_INSTALL_FULL_DATADIR}/applications ${CMAKE_INSTALL_FULL_DATADIR}/metainfo
    ${CMAKE_INSTALL_FULL_MANDIR} ${CMAKE_INSTALL_FULL_MANDIR}/man6 ${CMAKE_INSTALL_FULL_MANDIR}/ru
    ${CMAKE_INSTALL_FULL_MANDIR}/ru/man6 ${CMAKE_INSTALL_FULL_DATADIR}/icons
    ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor)
foreach(size scalable 64x64 128x128)
    list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/${size} ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
set(CPACK_SHELL_GAME_AR ${CMAKE_AR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb/member_modes.cmake)
include(CPack)
