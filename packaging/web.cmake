# SPDX-License-Identifier: MIT
# The program built for the web, and the page that plays it: a folder of static files, page/ in the
# build folder, that any web server can serve as they stand.
set(page_folder ${PROJECT_BINARY_DIR}/page)

# A Failure is caught as on every other platform.
target_compile_options(shell_game_lib PUBLIC -fexceptions)
set_target_properties(shell_game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_folder})
target_link_options(shell_game PRIVATE
    -fexceptions
    # A read waits for the player, and a long write lets the page take its turn, with the program's
    # stack set aside meanwhile: the page never blocks.
    -sASYNCIFY
    -sASYNCIFY_IMPORTS=page_read,page_write
    # An ES module for browsers, whose every run is a fresh instance with its own memory and seed; the
    # page starts main itself, to get its exit status once the program's stack has come back.
    -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createShellGame -sENVIRONMENT=web
    -sINCOMING_MODULE_JS_API=page,noInitialRun,instantiateWasm
    -sEXPORTED_RUNTIME_METHODS=ccall
    # The program uses no files, and little memory: its stack holds no buffer. Memory grows for a line
    # of any length.
    -sFILESYSTEM=0 -sTOTAL_STACK=256KB -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH)

set(page_files)
# The page, and its script in modules by job (ARCHITECTURE.md), which import the program's module.
foreach(file index.html shell_game.css shell_game.webmanifest page.js run.js screen.js input.js offline.js)
    configure_file(shell_game/web/${file} ${page_folder}/${file} COPYONLY)
    list(APPEND page_files ${page_folder}/${file})
endforeach()

# The icons that the manifest and the page name, drawn from the game's own: as it is, and for the shapes
# that a phone cuts out of its home screen's icons, opaque, with the boxes inside the circle that every
# such shape keeps (the middle 80%).
find_program(SHELL_GAME_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_source ${PROJECT_SOURCE_DIR}/data/icons/shell_game.svg)
set(icon_commands)
foreach(size 192 512)
    list(APPEND icon_commands COMMAND ${SHELL_GAME_RSVG_CONVERT} -w ${size} -h ${size}
        -o ${page_folder}/icon-${size}.png ${icon_source})
    list(APPEND page_files ${page_folder}/icon-${size}.png)
endforeach()
foreach(icon "icon-maskable-512.png;512" "apple-touch-icon.png;180")
    list(GET icon 0 name)
    list(GET icon 1 size)
    math(EXPR inner "${size} * 8 / 10")
    math(EXPR margin "(${size} - ${inner}) / 2")
    list(APPEND icon_commands COMMAND ${SHELL_GAME_RSVG_CONVERT} -w ${inner} -h ${inner}
        --page-width ${size} --page-height ${size} --left ${margin} --top ${margin} -b "#2e7d32"
        -o ${page_folder}/${name} ${icon_source})
    list(APPEND page_files ${page_folder}/${name})
endforeach()
set(icons ${page_files})
list(FILTER icons INCLUDE REGEX "[.]png$")
add_custom_command(OUTPUT ${icons} ${icon_commands} DEPENDS ${icon_source} VERBATIM)

# The service worker, written once every other file of the folder is: it holds their hashes.
set(worker_template ${PROJECT_SOURCE_DIR}/shell_game/web/service_worker.js)
set(worker_script ${PROJECT_SOURCE_DIR}/packaging/web_service_worker.cmake)
add_custom_command(OUTPUT ${page_folder}/service_worker.js
    COMMAND ${CMAKE_COMMAND} -DPAGE_FOLDER=${page_folder} -DTEMPLATE=${worker_template} -P ${worker_script}
    DEPENDS shell_game ${page_files} ${worker_template} ${worker_script}
    VERBATIM)
add_custom_target(page ALL DEPENDS ${page_folder}/service_worker.js)
