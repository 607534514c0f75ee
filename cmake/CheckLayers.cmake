# Fails when a source folder includes a header of a folder it may not use.
#
#   cmake -DSRC=<folder holding the layer folders> -DMATRIX=<file> -P CheckLayers.cmake
#
# MATRIX has one line per library: "<folder> <folder it links> ...", the
# direct dependencies exactly as the build declares them. A folder may
# include its own headers and those of every folder it reaches through
# those links; anything else, a test folder or an undeclared folder, is a
# layering fault. Files directly in SRC (the program's main) are not checked.

cmake_minimum_required(VERSION 3.20)

file(STRINGS "${MATRIX}" lines)
set(folders "")
foreach(line IN LISTS lines)
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words folder)
  list(APPEND folders ${folder})
  set(direct_${folder} ${words})
endforeach()

# Everything a folder reaches through its links, itself included.
function(reach folder out)
  set(seen ${folder})
  set(todo ${direct_${folder}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${direct_${next}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(faults 0)
file(GLOB entries RELATIVE "${SRC}" "${SRC}/*")
foreach(folder IN LISTS entries)
  if(NOT IS_DIRECTORY "${SRC}/${folder}")
    continue()
  endif()
  if(NOT folder IN_LIST folders)
    message(NOTICE "${SRC}/${folder}: a source folder that is no library of the build")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  reach(${folder} allowed)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" used "${include}")
      if(NOT used IN_LIST allowed)
        string(STRIP "${include}" include)
        string(REPLACE ";" ", " shown "${allowed}")
        message(NOTICE "${path}: ${include}: ${folder}/ may use only ${shown}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layering")
endif()
message(STATUS "layering holds for: ${folders}")
