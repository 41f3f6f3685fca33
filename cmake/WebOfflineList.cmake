# Writes DIR/sw.js from TEMPLATE (web/sw.js.in): every other file under DIR with the SHA-256
# of its bytes, and a version named after that whole list. sw.js is written only when
# it changes, so an unchanged page keeps its offline copy.
#   cmake -DDIR=build/web -DTEMPLATE=web/sw.js.in -P WebOfflineList.cmake
if(NOT DIR OR NOT TEMPLATE)
    message(FATAL_ERROR "usage: cmake -DDIR=<page folder> -DTEMPLATE=<sw.js.in> -P WebOfflineList.cmake")
endif()

# Every file of the page, those in its data/ folder too.
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(FILES "")
foreach(name IN LISTS names)
    file(SHA256 "${DIR}/${name}" hash)
    string(APPEND FILES "    ['${name}', '${hash}'],\n")
endforeach()
string(SHA256 VERSION "${FILES}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
