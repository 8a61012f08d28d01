# Builds the demo's content network (run with cmake -P): the web-service
# replies, and below the hot-update address of the version reply the signed
# patch and split manifests of the resource version it announces, with the
# files they list under the names the client asks for ("<sub>/<name>_<md5>.<ext>").
# In: PACK (cobalt-pack), SOURCE (samples/contentnet), CONFIG (the demo's
# "config" resource: version and version code), SCRIPTS (the game scripts),
# KEY (the demo's secret signing key), OUT (the content folder).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})

file(READ ${CONFIG} config)
string(JSON version GET ${config} Version)
string(JSON versionCode GET ${config} VersionCode)
file(READ ${SOURCE}/client-api/version/info.json info)
string(JSON resVersion GET ${info} data hotFix resVersion)
string(JSON hotFixUrl GET ${info} data hotFix url)
if(NOT hotFixUrl MATCHES "^{{base}}/(.*[^/])/?$")
  message(FATAL_ERROR "info.json: the hot-update address must be \"{{base}}/<path>/\", not \"${hotFixUrl}\"")
endif()
set(network ${OUT}/${CMAKE_MATCH_1})
set(staging ${OUT}/.staging)

function(pack)
  execute_process(COMMAND ${PACK} ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cobalt-pack ${ARGN}: ${error}")
  endif()
endfunction()

# One bundle per folder <group>/<sub-path>/<name>/ of the sources (the files
# directly in it), staged as <sub-path>/<name>.bundle.
function(stage_bundles group)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE}/${group} ${SOURCE}/${group}/*)
  set(done "")
  foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    get_filename_component(name ${folder} NAME)
    get_filename_component(sub ${folder} DIRECTORY)
    if(sub STREQUAL "")
      message(FATAL_ERROR "${group}/${file}: bundle sources sit in <sub-path>/<name>/")
    endif()
    if(NOT "${sub}/${name}" IN_LIST done)
      list(APPEND done "${sub}/${name}")
      pack(bundle ${SOURCE}/${group}/${sub}/${name} ${staging}/${group}/${sub}/${name}.bundle --offset-name ${name})
    endif()
  endforeach()
endfunction()

# The manifest of the staged group, its signature, and each staged file
# copied to the name with its MD5.
function(publish group)
  set(manifest ${network}/${group}/${group}_${version}_${versionCode}_${resVersion})
  if(group STREQUAL "split")
    pack(manifest ${staging}/${group} ${manifest} --split)
  else()
    pack(manifest ${staging}/${group} ${manifest})
  endif()
  pack(sign --key ${KEY} ${manifest})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staging}/${group} ${staging}/${group}/*)
  foreach(file ${files})
    get_filename_component(sub ${file} DIRECTORY)
    get_filename_component(name ${file} NAME_WLE)
    get_filename_component(ext ${file} LAST_EXT)
    file(MD5 ${staging}/${group}/${file} md5)
    file(MAKE_DIRECTORY ${network}/${group}/${sub})
    file(COPY_FILE ${staging}/${group}/${file} ${network}/${group}/${sub}/${name}_${md5}${ext})
  endforeach()
endfunction()

# The patch: the game scripts, newer than the packaged copy by a file that
# only the hot update brings, and the patch bundles.
file(COPY ${SCRIPTS}/ DESTINATION ${staging}/scripts)
file(WRITE ${staging}/scripts/hotupdate.lua
     "-- Comes with the demo's hot update only.\nreturn { resVersion = ${resVersion} }\n")
pack(script-bundle ${staging}/scripts ${staging}/patch/lua/luapackage_64.bundle --offset-name luapackage_64)
stage_bundles(patch)
publish(patch)

stage_bundles(split)
publish(split)

file(REMOVE_RECURSE ${staging})
# Last, as the build takes the version reply for the sign of a finished tree.
file(COPY ${SOURCE}/client-api DESTINATION ${OUT})
