# Writes the menu entry, the manual page and the changelog for the prefix being installed
# into (run by `cmake --install` and by CPack; both name their paths, which only the install
# knows). Expects BRINDLEWICK_SOURCE_DIR, BRINDLEWICK_BIN, BRINDLEWICK_DATA,
# BRINDLEWICK_DATAROOT, BRINDLEWICK_DOC and BRINDLEWICK_VERSION.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BRINDLEWICK_DATAROOT}")

set(desktop "${root}/applications/brindlewick.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${BRINDLEWICK_SOURCE_DIR}/dist/brindlewick.desktop.in" "${desktop}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")

# Manual pages and changelogs are kept compressed, without a time stamp (gzip -n) so that
# every build of the package holds the same bytes; without gzip they stay as they are.
find_program(BRINDLEWICK_GZIP gzip)
function(brindlewick_install_compressed file)
    if(BRINDLEWICK_GZIP)
        message(STATUS "Installing: ${file}.gz")
        execute_process(COMMAND "${BRINDLEWICK_GZIP}" -9 -n -f "${file}" RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip failed on ${file}")
        endif()
        set(file "${file}.gz")
    else()
        message(STATUS "Installing: ${file}")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# A path as the manual prints it: its dashes, spaces and backslashes are literal, and it
# may break after any slash but the first (the page turns hyphenation off around it).
function(brindlewick_manual_path out path)
    string(REPLACE "\\" "\\e" path "${path}")
    string(REPLACE "-" "\\-" path "${path}")
    string(REPLACE " " "\\ " path "${path}")
    string(REGEX REPLACE "(.)/" "\\1/\\\\:" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(manual "${root}/man/man6/brindlewick.6")
file(MAKE_DIRECTORY "${root}/man/man6")
brindlewick_manual_path(BRINDLEWICK_MAN_BIN "${BRINDLEWICK_BIN}")
brindlewick_manual_path(BRINDLEWICK_MAN_DATA "${BRINDLEWICK_DATA}")
configure_file("${BRINDLEWICK_SOURCE_DIR}/dist/brindlewick.6.in" "${manual}" @ONLY)
brindlewick_install_compressed("${manual}")

set(changelog "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BRINDLEWICK_DOC}/changelog")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BRINDLEWICK_DOC}")
configure_file("${BRINDLEWICK_SOURCE_DIR}/dist/changelog" "${changelog}" COPYONLY)
brindlewick_install_compressed("${changelog}")
