# SPDX-License-Identifier: MIT
# The program built for the web, and the page that plays it: a folder of static files, page/ in the
# build folder, that any web server can serve as they stand.
set(page_folder ${PROJECT_BINARY_DIR}/page)
set(page_script ${PROJECT_SOURCE_DIR}/shell_game/web/page.js)

# A Failure is caught as on every other platform.
target_compile_options(shell_game_lib PUBLIC -fexceptions)
set_target_properties(shell_game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_folder} LINK_DEPENDS ${page_script})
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
    -sFILESYSTEM=0 -sTOTAL_STACK=256KB -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH
    "SHELL:--extern-post-js ${page_script}")

foreach(file index.html shell_game.css)
    configure_file(shell_game/web/${file} ${page_folder}/${file} COPYONLY)
endforeach()
