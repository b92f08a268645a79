# The include rule of ARCHITECTURE.md, made a build error.
#
# Each part of the program compiles against a folder of its own in the build
# tree (a "header view") that holds links to the headers it may include and
# nothing else. A header view is given as entry paths (a folder of the tree or
# one header); the headers an entry header includes ("..." includes, followed
# to the end) join the view, since an entry cannot compile without them. An
# include outside the view is "No such file" at compile time.
#
# No target exports an include folder; tests/ and bench/ see the whole tree
# on purpose (include_directories in their CMakeLists.txt).

set(CLOCK_HEADER_VIEWS_DIR ${CMAKE_BINARY_DIR}/header-views)
file(REMOVE_RECURSE ${CLOCK_HEADER_VIEWS_DIR})

# The headers a header includes with quotes, as paths from the tree's root.
function(_clock_quoted_includes header out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
    if(EXISTS ${PROJECT_SOURCE_DIR}/${path})
      list(APPEND found ${path})
    endif()
  endforeach()
  # A change to the header's includes changes the view.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# clock_header_view(<name> <entry>...): makes the view <name>.
function(clock_header_view name)
  set(dir ${CLOCK_HEADER_VIEWS_DIR}/${name})
  # Folders first, so that no header is linked inside a folder's place.
  set(pending)
  set(headers)
  foreach(entry IN LISTS ARGN)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry})
      list(APPEND pending ${entry})
    else()
      list(APPEND headers ${entry})
    endif()
  endforeach()
  list(APPEND pending ${headers})
  set(done)
  set(linked_folders)
  while(pending)
    list(POP_FRONT pending entry)
    if(entry IN_LIST done)
      continue()
    endif()
    list(APPEND done ${entry})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
      message(FATAL_ERROR "header view ${name}: no ${entry} in the tree")
    endif()
    # Inside a folder the view already links: present, and a link made
    # through that folder would land in the tree itself.
    set(inside_linked_folder FALSE)
    foreach(folder IN LISTS linked_folders)
      string(FIND "${entry}" "${folder}/" at)
      if(at EQUAL 0)
        set(inside_linked_folder TRUE)
      endif()
    endforeach()
    if(NOT inside_linked_folder)
      get_filename_component(parent ${dir}/${entry} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(REAL_PATH ${parent} real_parent)
      string(FIND "${real_parent}/" "${CLOCK_HEADER_VIEWS_DIR}/" at)
      if(NOT at EQUAL 0)
        message(FATAL_ERROR "header view ${name}: ${entry} would be linked outside the view")
      endif()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${dir}/${entry} SYMBOLIC)
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry})
        list(APPEND linked_folders ${entry})
      endif()
    endif()
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry})
      _clock_quoted_includes(${entry} includes)
      list(APPEND pending ${includes})
    endif()
  endwhile()
endfunction()

# clock_use_header_view(<target> <name>): the target compiles against the view.
function(clock_use_header_view target name)
  if(NOT IS_DIRECTORY ${CLOCK_HEADER_VIEWS_DIR}/${name})
    message(FATAL_ERROR "no header view ${name}")
  endif()
  target_include_directories(${target} PRIVATE ${CLOCK_HEADER_VIEWS_DIR}/${name})
endfunction()

# Who may include whom (ARCHITECTURE.md). core implements platform.h's file,
# text, number and time operations, so it sees that header.
clock_header_view(core platform/core platform/platform.h)
clock_header_view(picture platform/core platform/picture)
clock_header_view(anim platform/core platform/picture platform/anim)
clock_header_view(program platform/core platform/picture platform/anim platform/program.h platform/window_definition.h)
# What both backends share sees no backend; a backend sees the whole
# platform but the other backend.
clock_header_view(backend platform/core platform/picture platform/anim platform/backend platform/program.h
                  platform/window_definition.h)
clock_header_view(qt platform/core platform/picture platform/anim platform/backend platform/qt platform/platform.h
                  platform/program.h platform/window_definition.h)
clock_header_view(win32 platform/core platform/picture platform/anim platform/backend platform/win32
                  platform/platform.h platform/program.h platform/window_definition.h)
clock_header_view(assets assets)
clock_header_view(forms forms assets platform/platform.h platform/window_definition.h)
clock_header_view(clock clock forms assets platform/platform.h platform/program.h)
