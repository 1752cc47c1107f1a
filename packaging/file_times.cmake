# SPDX-License-Identifier: MIT
# Run by CPack once it has installed the files to pack and before it packs them. The RPM, the Windows zip
# and the installer keep each file's time, which is when the build made it or the clone wrote its source;
# given SOURCE_DATE_EPOCH (packaging/release.sh gives the last commit's), every file and folder gets that
# time instead, so that two clones of one commit give the same downloads.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${CPACK_TEMPORARY_DIRECTORY}
        ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
