# Run by the uninstall target (cmake -P): removes every file the last install listed, then each folder on the way
# up from them that is left empty, below the prefix's own first-level folders (bin/, share/, ...), which stay: a
# fresh system has them, empty or not. The prefix is the one the manifest shows (the game's executable is
# <prefix>/bin/tendrils or <prefix>/games/tendrils), so `cmake --install --prefix P` is undone wherever P was.
# Input: MANIFEST, the install_manifest.txt of the build folder.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest at ${MANIFEST}: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" files)
set(prefix "")
foreach(path IN LISTS files)
  if(path MATCHES "^(.*)/(bin|games)/tendrils$")
    set(prefix "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(prefix STREQUAL "")
  message(FATAL_ERROR "${MANIFEST} does not list the game's executable")
endif()

set(folders "")
foreach(path IN LISTS files)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed ${path}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)  # deepest first, so a parent is looked at after its children
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    string(FIND "${folder}/" "${prefix}/" at)
    if(NOT at EQUAL 0 OR parent STREQUAL prefix OR folder STREQUAL prefix)
      break()  # outside the prefix, or one of its first-level folders
    endif()
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")  # empty, as just seen
    message(STATUS "Removed the empty folder ${folder}")
    set(folder "${parent}")
  endwhile()
endforeach()
