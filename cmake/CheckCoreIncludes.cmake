# Keeps the core's layers in order. Run before the core is compiled; fails
# the build when a source under CORE_DIR
#  - includes a header of QtGui, QtWidgets or QtPrintSupport, by module path
#    (<QtGui/QImage>) or by bare class header (<QImage>): the core is QtCore only;
#  - includes a window or command-line header ("gui/...", "cli/...");
#  - includes a core folder above its own: each folder may include only itself
#    and the folders before it in CORE_LAYERS, the order from the bottom up.
#
# A new folder under src/core/ must be placed in CORE_LAYERS; until it is,
# every include from or into it fails with a message saying so.
set(CORE_LAYERS support base shell dbf db search index info photos print web notes notebook labels help tiles restore startup)
string(REPLACE ";" " < " order "${CORE_LAYERS}")

set(forbidden "")
foreach(mod QtGui QtWidgets QtPrintSupport)
  if(EXISTS "${QT_INCLUDE_DIR}/${mod}")
    file(GLOB headers RELATIVE "${QT_INCLUDE_DIR}/${mod}" "${QT_INCLUDE_DIR}/${mod}/*")
    list(APPEND forbidden ${headers})
  endif()
endforeach()

set(bad "")
file(GLOB layer_dirs LIST_DIRECTORIES true RELATIVE "${CORE_DIR}" "${CORE_DIR}/*")
foreach(dir ${layer_dirs})
  if(IS_DIRECTORY "${CORE_DIR}/${dir}")
    list(FIND CORE_LAYERS "${dir}" idx)
    if(idx EQUAL -1)
      list(APPEND bad "src/core/${dir}/: folder not placed in the layer order (CORE_LAYERS in cmake/CheckCoreIncludes.cmake)")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.cpp" "${CORE_DIR}/*.h")
foreach(src ${sources})
  string(REGEX REPLACE "/.*" "" own "${src}")
  list(FIND CORE_LAYERS "${own}" own_rank)
  file(STRINGS "${CORE_DIR}/${src}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "[<\"](QtGui|QtWidgets|QtPrintSupport)/")
      list(APPEND bad "core/${src}: ${line}  -- the core is QtCore only")
    elseif(line MATCHES "\"(gui|cli)/")
      list(APPEND bad "core/${src}: ${line}  -- the core never includes the window or the command line")
    elseif(line MATCHES "\"core/([A-Za-z0-9_]+)/")
      set(target "${CMAKE_MATCH_1}")
      list(FIND CORE_LAYERS "${target}" target_rank)
      if(target_rank EQUAL -1)
        list(APPEND bad "core/${src}: ${line}  -- core/${target} is not in the layer order")
      elseif(target_rank GREATER own_rank)
        list(APPEND bad "core/${src}: ${line}  -- core/${own} may not include core/${target}, which sits above it (order from the bottom: ${order})")
      endif()
    elseif(line MATCHES "[<\"]([A-Za-z0-9_]+)[>\"]")
      list(FIND forbidden "${CMAKE_MATCH_1}" idx)
      if(NOT idx EQUAL -1)
        list(APPEND bad "core/${src}: ${line}  -- the core is QtCore only")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "The core's layers are broken:\n  ${bad}")
endif()
