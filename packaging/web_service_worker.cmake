# SPDX-License-Identifier: MIT
# Writes the page's service worker into PAGE_FOLDER from TEMPLATE, with the SHA-256 of every other file
# of the folder and the build's version, the first 16 hex digits of the hash of that list: a build that
# changes any file is a new version, and the same files always give the same one.
# Usage: cmake -DPAGE_FOLDER=... -DTEMPLATE=shell_game/web/service_worker.js -P packaging/web_service_worker.cmake
foreach(variable PAGE_FOLDER TEMPLATE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "web_service_worker: ${variable} is not given")
    endif()
endforeach()
get_filename_component(worker_name ${TEMPLATE} NAME)
file(GLOB names RELATIVE ${PAGE_FOLDER} ${PAGE_FOLDER}/*)
list(REMOVE_ITEM names ${worker_name})
list(SORT names)
if(NOT names)
    message(FATAL_ERROR "web_service_worker: no file in ${PAGE_FOLDER}")
endif()
set(entries)
foreach(name IN LISTS names)
    file(SHA256 ${PAGE_FOLDER}/${name} digest)
    list(APPEND entries "\"${name}\": \"${digest}\"")
endforeach()
list(JOIN entries ", " PAGE_FILES)
set(PAGE_FILES "{${PAGE_FILES}}")
string(SHA256 version "${PAGE_FILES}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE_FOLDER}/${worker_name} @ONLY)
