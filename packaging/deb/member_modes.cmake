# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages. CPack gives the members of a .deb the modes that the
# builder's umask left on its scratch files; put together again by ar in its deterministic mode, they get
# the same modes, owners and times on every build.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(members ${package}.members)
    file(REMOVE_RECURSE ${members})
    file(MAKE_DIRECTORY ${members})
    execute_process(COMMAND ${CPACK_SHELL_GAME_AR} x ${package}
        WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_SHELL_GAME_AR} rcD ${package} debian-binary control.tar.gz data.tar.gz
        WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${members})
endforeach()
