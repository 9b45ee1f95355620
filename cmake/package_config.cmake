# What CPack decides as it packs (CPACK_PROJECT_CONFIG_FILE); deb_layout and archive_rules.cmake
# then make each package the same to the byte, every time in it SOURCE_DATE_EPOCH, by default the
# release date's midnight.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND date --utc --date=${CPACK_ANTORDER_RELEASE_DATE} +%s
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

# The Debian package gets its layout before it is packed.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
endif()

# The Linux archive takes the statically linked programs in place of the installed ones.
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CPACK_INSTALLED_DIRECTORIES)
    if(NOT CPACK_ANTORDER_LINUX_ARCHIVE_PROJECTS)
        message(FATAL_ERROR "The Linux archive holds the statically linked programs: configure "
            "with -DANTORDER_STATIC_PROGRAM=ON, as the release preset does.")
    endif()
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_ANTORDER_LINUX_ARCHIVE_PROJECTS})
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/archive_rules.cmake)
