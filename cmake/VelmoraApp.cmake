# One static library per folder of App, linked only downwards.
#
#   velmora_app_folder(<folder> [USES <folder>...] [LIBS <target>...] [VIEWS <file>...])
#
# Creates `app_<folder>` from every .cpp/.h under the calling folder except the VIEWS:
# QML-free logic. VIEWS (C++ that registers QML types or needs Qt Quick), the
# folder's .qml files and its shaders join the one QML module `Velmora.App`, which
# app/CMakeLists.txt creates once every folder has been added. USES names the App
# folders this one may include and link; the layering test reads the same table,
# so a link and an include can never disagree.
function(velmora_app_folder folder)
  cmake_parse_arguments(F "" "" "USES;LIBS;VIEWS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp ${dir}/*.h)
  foreach(view ${F_VIEWS})
    if(NOT EXISTS ${dir}/${view})
      message(FATAL_ERROR "velmora_app_folder(${folder}): no view source ${view}")
    endif()
  endforeach()
  if(F_VIEWS)
    list(REMOVE_ITEM sources ${F_VIEWS})
  endif()

  set(target app_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    velmora_target_defaults(${target})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  foreach(used ${F_USES})
    if(NOT TARGET app_${used})
      message(FATAL_ERROR "velmora_app_folder(${folder}): app_${used} must be added before it")
    endif()
    target_link_libraries(${target} ${scope} app_${used})
  endforeach()
  target_link_libraries(${target} ${scope} ${F_LIBS})

  # What the QML module takes from this folder, as paths below app/.
  file(RELATIVE_PATH prefix ${VELMORA_APP_DIR} ${dir})
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS RELATIVE ${VELMORA_APP_DIR} ${dir}/*.qml)
  file(GLOB_RECURSE shaders CONFIGURE_DEPENDS RELATIVE ${VELMORA_APP_DIR} ${dir}/*.vert ${dir}/*.frag)
  set(views "")
  foreach(view ${F_VIEWS})
    list(APPEND views ${prefix}/${view})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_VIEW_SOURCES ${views})
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_QML_FILES ${qml_files})
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_SHADERS ${shaders})
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_FOLDERS ${folder})
  string(JOIN " " uses_text ${F_USES})
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_LAYER_TABLE "${folder}: ${uses_text}")
endfunction()
