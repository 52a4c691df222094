# Run by CPack on the staged files: removes the .comment and .note sections
# that strip leaves in the executables, as Debian's dh_strip does.
find_program(NUVELKA_OBJCOPY objcopy REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/lib/nuvelka/[^/]+$")
foreach(file IN LISTS staged)
  if(NOT IS_SYMLINK "${file}")
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND "${NUVELKA_OBJCOPY}" --remove-section=.comment --remove-section=.note "${file}"
        RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "objcopy failed on ${file}")
      endif()
    endif()
  endif()
endforeach()
