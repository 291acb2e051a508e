# The layers of the program's own targets, checked by the build itself. From the bottom:
#   libmpug   the primality library's header (the program loads the library, it links none of it)
#   core      program-wide texts, tables and settings; platform primitives without Qt
#   engine    GMP, the primality library's binding, the worker runners
#   logic     each subsystem's pure logic (no Qt)
#   ui        what commands may use of the window: control helpers, results list, command guard
#   commands  each subsystem's commands, and the command line's
#   window    the window and dispatch, and the programs' entry points
# qz_layer(<target> <layer> [ROOT <folder>] [OFFERS <folder or header>...]) gives a target its
# layer and the headers it offers to the targets that link it: folders (every header in them) or
# single headers, under ROOT (src/ when not given), named as they are included. A target links
# only targets of its own layer or below, and no other target of this project without a layer
# (checked when the build is configured). Its sources and the headers it offers include only
# headers beside themselves, headers it offers and headers offered by the targets it links,
# directly or through theirs (checked when it builds: any other include fails the build).
set(QZ_LAYERS libmpug core engine logic ui commands window)
set(QZ_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

function(qz_layer target layer)
  cmake_parse_arguments(L "" "ROOT" "OFFERS" ${ARGN})
  if(NOT L_ROOT)
    set(L_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  list(FIND QZ_LAYERS ${layer} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "qz_layer(${target}): no layer '${layer}' (${QZ_LAYERS})")
  endif()
  set_property(TARGET ${target} PROPERTY QZ_LAYER ${layer})
  set_property(TARGET ${target} PROPERTY QZ_LAYER_RANK ${rank})
  set_property(TARGET ${target} PROPERTY QZ_OFFERS ${L_OFFERS})
  set_property(TARGET ${target} PROPERTY QZ_OFFERS_ROOT ${L_ROOT})
  set_property(GLOBAL APPEND PROPERTY QZ_LAYERED_TARGETS ${target})
endfunction()

# The project targets `target` links: direct ones (PRIVATE included) for `out`.
function(_qz_direct_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(found "")
  foreach(item IN LISTS links)
    if(item AND TARGET ${item})
      list(APPEND found ${item})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What the targets that `target` links offer it: theirs, and what their public links offer.
function(_qz_offered_to target out)
  _qz_direct_links(${target} queue)
  set(seen "")
  set(offers "")
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(item_offers ${item} QZ_OFFERS)
    if(item_offers)
      list(APPEND offers ${item_offers})
    endif()
    get_target_property(public ${item} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS public)
      if(next AND TARGET ${next})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} ${offers} PARENT_SCOPE)
endfunction()

# Called once every target exists: the link check now, the include check as each target's build step.
function(qz_check_layers)
  get_property(targets GLOBAL PROPERTY QZ_LAYERED_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} QZ_LAYER)
    get_target_property(rank ${target} QZ_LAYER_RANK)
    _qz_direct_links(${target} links)
    foreach(link IN LISTS links)
      get_target_property(imported ${link} IMPORTED)
      get_target_property(link_rank ${link} QZ_LAYER_RANK)
      if(NOT imported AND link_rank STREQUAL "link_rank-NOTFOUND")
        message(FATAL_ERROR "${target} (${layer}) links ${link}, which has no layer (qz_layer)")
      endif()
      if(NOT imported AND link_rank GREATER rank)
        get_target_property(link_layer ${link} QZ_LAYER)
        message(FATAL_ERROR "${target} (${layer}) links ${link} (${link_layer}): dependencies point "
                            "one way, ${QZ_LAYERS}")
      endif()
    endforeach()

    get_target_property(own ${target} QZ_OFFERS)
    if(NOT own)
      set(own "")
    endif()
    get_target_property(root ${target} QZ_OFFERS_ROOT)
    _qz_offered_to(${target} offered)
    set(allowed ${own} ${offered})
    list(REMOVE_DUPLICATES allowed)
    # The files checked: the target's sources and the headers it offers.
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(c|cpp|h)$")
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        list(APPEND files ${path})
      endif()
    endforeach()
    foreach(offer IN LISTS own)
      set(path ${root}/${offer})
      if(IS_DIRECTORY ${path})
        file(GLOB headers CONFIGURE_DEPENDS ${path}/*.h)
        list(APPEND files ${headers})
      elseif(EXISTS ${path})
        list(APPEND files ${path})
      else()
        message(FATAL_ERROR "qz_layer(${target}) offers ${offer}, which is not in ${root}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES files)
    set(list_file ${CMAKE_BINARY_DIR}/layers/${target}.cmake)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.checked)
    # Rewritten only when it changes, so an unchanged target is not checked again.
    file(CONFIGURE OUTPUT ${list_file} CONTENT "set(TARGET ${target})\nset(ALLOWED \"${allowed}\")\nset(FILES \"${files}\")\n" @ONLY)
    add_custom_command(OUTPUT ${stamp}
                       COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DSTAMP=${stamp}
                               -P ${QZ_CHECK_INCLUDES}
                       DEPENDS ${files} ${list_file} ${QZ_CHECK_INCLUDES}
                       COMMENT "Checking what ${target} includes" VERBATIM)
    add_custom_target(${target}_layer ALL DEPENDS ${stamp})
    add_dependencies(${target} ${target}_layer)
  endforeach()
endfunction()
