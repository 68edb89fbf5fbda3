# SPDX-License-Identifier: Apache-2.0
# The layering of the folders, enforced by the build: a library's include
# path holds its own folder alone (a folder of links under the build tree,
# so that "core/settings.h" keeps its folder name), and linking another of
# the project's libraries brings that one's folder too. A library that
# includes a header of a folder it does not link fails to compile, so
# core/ cannot reach the symbologies, nor anything below ui/ reach Qt's
# window code.
function(qm_folder_includes target folder)
  string(REPLACE "/" "_" rootName "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${rootName})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
