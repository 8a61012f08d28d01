# Builds the demo's packaged folder (run with cmake -P): the source files as
# they are, the script bundles under "lua/" named "<name>_<md5>.bundle" as
# packaged assets are, and the built-in version table that lists them.
# In: PACK (cobalt-pack), SOURCE (samples/demo), CORE (the base scripts),
# GAME (the demo scripts), OUT (the packaged folder).
file(REMOVE_RECURSE ${OUT})
file(COPY ${SOURCE}/ DESTINATION ${OUT})
set(items "")
foreach(pair "scriptcore_64=${CORE}" "luapackage_64=${GAME}")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 folder)
  set(staged ${OUT}/.staging/${name}.bundle)
  execute_process(COMMAND ${PACK} script-bundle ${folder} ${staged} --offset-name ${name}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cobalt-pack could not pack ${folder}")
  endif()
  file(MD5 ${staged} md5)
  file(SIZE ${staged} size)
  file(MAKE_DIRECTORY ${OUT}/lua)
  file(RENAME ${staged} ${OUT}/lua/${name}_${md5}.bundle)
  list(APPEND items "{\"name\": \"${name}\", \"ext\": \".bundle\", \"code\": \"${md5}\", \"size\": ${size}, \"status\": 0}")
endforeach()
file(REMOVE_RECURSE ${OUT}/.staging)
list(JOIN items ",\n    " items)
file(WRITE ${OUT}/Resources/version.json "{\"datas\": [{\"name\": \"lua\", \"items\": [\n    ${items}\n]}]}\n")
