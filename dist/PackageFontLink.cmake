# Run by CPack on the staged package: the game's font becomes a link to the same font in
# Debian's ttf-bitstream-vera, which the package depends on. The link is relative, as
# Debian wants within /usr; where that package is missing the link dangles, and the game
# takes it as a missing font (its text falls back to the built-in one).
# Expects CPACK_BRINDLEWICK_FONT, relative to the prefix, and CPACK_BRINDLEWICK_SYSTEM_FONT.

set(font "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_BRINDLEWICK_FONT}")
set(staged "${CPACK_TEMPORARY_DIRECTORY}${font}")
if(NOT EXISTS "${staged}")
    message(FATAL_ERROR "the staged package has no ${font}")
endif()
get_filename_component(folder "${font}" DIRECTORY)
file(RELATIVE_PATH target "${folder}" "${CPACK_BRINDLEWICK_SYSTEM_FONT}")
file(REMOVE "${staged}")
file(CREATE_LINK "${target}" "${staged}" SYMBOLIC)
message(STATUS "Linked ${font} -> ${target}")
