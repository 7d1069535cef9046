# Keeps the folders beside the window in their places. Run before they are
# compiled; fails the build when a source under SRC_DIR
#  - in paint/ (the page painter) includes a window or command-line header
#    ("gui/...", "cli/...") or a QtWidgets header: it paints with QtGui and
#    Qt Print Support only, below both the window and the command line;
#  - in imaging/ (the image loader) includes anything of the project but
#    itself, or a QtWidgets or Qt Print Support header;
#  - in cli/ or thumbs/ (the command-line programs) includes a window header
#    or a QtWidgets header: they link no window code;
#  - in web/ (the web edition) includes anything but the core, the command
#    line, the image loader and itself, or a QtWidgets or Qt Print Support
#    header: it answers through the command line's commands.
# QtWidgets headers are caught by module path (<QtWidgets/QWidget>) or by
# bare class header (<QWidget>).

set(widgets "")
set(printsupport "")
if(EXISTS "${QT_INCLUDE_DIR}/QtWidgets")
  file(GLOB widgets RELATIVE "${QT_INCLUDE_DIR}/QtWidgets" "${QT_INCLUDE_DIR}/QtWidgets/*")
endif()
if(EXISTS "${QT_INCLUDE_DIR}/QtPrintSupport")
  file(GLOB printsupport RELATIVE "${QT_INCLUDE_DIR}/QtPrintSupport" "${QT_INCLUDE_DIR}/QtPrintSupport/*")
endif()

# check(<folder> <project folders it may include> <Qt modules it may not use>)
set(bad "")
function(check folder allowed modules)
  file(GLOB_RECURSE sources RELATIVE "${SRC_DIR}" "${SRC_DIR}/${folder}/*.cpp" "${SRC_DIR}/${folder}/*.h")
  foreach(src ${sources})
    file(STRINGS "${SRC_DIR}/${src}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      set(why "")
      if(line MATCHES "\"([A-Za-z0-9_]+)/")
        list(FIND allowed "${CMAKE_MATCH_1}" idx)
        if(idx EQUAL -1)
          string(REPLACE ";" ", " may "${allowed}")
          set(why "${folder}/ includes only ${may}")
        endif()
      elseif(line MATCHES "[<\"](Qt[A-Za-z]+)/")
        list(FIND modules "${CMAKE_MATCH_1}" idx)
        if(NOT idx EQUAL -1)
          set(why "${folder}/ uses no ${CMAKE_MATCH_1}")
        endif()
      elseif(line MATCHES "<([A-Za-z0-9_]+)>")
        foreach(mod ${modules})
          if(mod STREQUAL "QtWidgets")
            list(FIND widgets "${CMAKE_MATCH_1}" idx)
          else()
            list(FIND printsupport "${CMAKE_MATCH_1}" idx)
          endif()
          if(NOT idx EQUAL -1)
            set(why "${folder}/ uses no ${mod}")
          endif()
        endforeach()
      endif()
      if(why)
        list(APPEND bad "${src}: ${line}  -- ${why}")
      endif()
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

check(paint "core;paint" "QtWidgets")
check(imaging "imaging" "QtWidgets;QtPrintSupport")
check(cli "core;cli;paint" "QtWidgets")
check(thumbs "core;imaging" "QtWidgets;QtPrintSupport")
check(web "core;cli;imaging;web" "QtWidgets;QtPrintSupport")

if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "Includes out of place:\n  ${bad}")
endif()
