# Each folder of the program includes only itself and the folders below it. Run as a
# script (cmake -P check_layers.cmake, with SOURCE_DIR set) or included by the build,
# which then refuses to configure a tree where a file includes a folder above its own.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
#
# One line per folder: the folder, then the folders it may include.
set(KESTO5_LAYERS
  "base"
  "archive base"
  "generated analysis archive base"
  "analysis archive base"
  "store archive base"
  "graphics base"
  "resources graphics base"
  "help resources graphics base"
  "views help resources graphics store analysis archive base"
  "platform/headless views help resources graphics store analysis archive base"
  "platform archive base"
  "platform/qt platform views help resources graphics store analysis archive base"
)

function(kesto5_check_layers source_dir)
  set(problems "")
  foreach(layer IN LISTS KESTO5_LAYERS)
    string(REPLACE " " ";" layer "${layer}")
    list(POP_FRONT layer folder)
    file(GLOB files "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      # Every quoted include, whatever its name is made of; system headers come in <>.
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
        if(NOT path MATCHES "/")
          continue()  # a header of the same folder, without a folder name
        endif()
        get_filename_component(included "${path}" DIRECTORY)
        if(NOT included STREQUAL folder AND NOT included IN_LIST layer)
          file(RELATIVE_PATH shown "${source_dir}" "${file}")
          string(APPEND problems "\n  ${shown}: ${line} (${folder}/ may include only: ${folder} ${layer})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "A folder includes one above it:${problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  kesto5_check_layers("${SOURCE_DIR}")
endif()
