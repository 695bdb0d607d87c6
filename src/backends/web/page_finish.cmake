# The page's folder made ready to serve, once everything is in it: the big files that change
# seldom take their content's hash into their names (soundfont.HASH.sf2 from the cut soundfont,
# grendara.HASH.data and grendara.HASH.wasm from what the linker left), written so into the files
# that fetch them, so a host may keep them for a year; then every file is also written compressed,
# NAME.br and NAME.gz, for a host to send as the browser asks. Between the two, the worker that
# keeps the page offline is written from its template, listing the files by their final names.
#
# cmake -DWEB=FOLDER -DSOUNDFONT=CUT.sf2 -DBROTLI=brotli -DGZIP=gzip -DWORKER_TEMPLATE=sw.js.in
#   -P page_finish.cmake
foreach(var WEB SOUNDFONT BROTLI GZIP WORKER_TEMPLATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "page_finish.cmake needs -D${var}=...")
  endif()
endforeach()

# Puts FILE into the folder as STEM.HASH.EXT, drops every other STEM.*.EXT, and gives the hashed
# name in OUT.
function(hashed_name file stem ext out)
  file(SHA256 ${file} sum)
  string(SUBSTRING ${sum} 0 16 sum)
  set(name ${stem}.${sum}.${ext})
  file(GLOB stale ${WEB}/${stem}.*.${ext} ${WEB}/${stem}.*.${ext}.br ${WEB}/${stem}.*.${ext}.gz)
  foreach(old ${stale})
    get_filename_component(old_name ${old} NAME)
    if(NOT old_name MATCHES "^${stem}\\.${sum}\\.${ext}")
      file(REMOVE ${old})
    endif()
  endforeach()
  if(NOT EXISTS ${WEB}/${name})
    file(COPY_FILE ${file} ${WEB}/${name})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Writes NAME into FILE wherever the file names STEM.EXT or an earlier STEM.HASH.EXT in quotes.
function(refer file stem ext name)
  file(READ ${file} text)
  string(REGEX REPLACE "([\"'])${stem}(\\.[0-9a-f]+)?\\.${ext}([\"'])" "\\1${name}\\3" new
    "${text}")
  if(NOT new STREQUAL text)
    file(WRITE ${file} "${new}")
  endif()
endfunction()

hashed_name(${SOUNDFONT} soundfont sf2 soundfont)
refer(${WEB}/music.js soundfont sf2 ${soundfont})
file(REMOVE ${WEB}/soundfont.sf2 ${WEB}/soundfont.sf2.br ${WEB}/soundfont.sf2.gz)

# The linker writes grendara.data and grendara.wasm afresh with every grendara.js: a fresh pair
# is renamed, and the fresh grendara.js told their names.
foreach(ext data wasm)
  if(EXISTS ${WEB}/grendara.${ext})
    hashed_name(${WEB}/grendara.${ext} grendara ${ext} name)
    file(REMOVE ${WEB}/grendara.${ext})
    refer(${WEB}/grendara.js grendara ${ext} ${name})
  endif()
endforeach()

set(FOLDER ${WEB})
set(TEMPLATE ${WORKER_TEMPLATE})
include(${CMAKE_CURRENT_LIST_DIR}/offline_cache.cmake)

string(REPEAT "[0-9a-f]" 16 hex)
file(GLOB files LIST_DIRECTORIES false ${WEB}/*)
foreach(file ${files})
  if(file MATCHES "\\.(br|gz)$")
    string(REGEX REPLACE "\\.(br|gz)$" "" original ${file})
    if(NOT EXISTS ${original})
      file(REMOVE ${file})
    endif()
    continue()
  endif()
  # A file with its hash in its name is compressed once; any other may have changed.
  if(EXISTS ${file}.gz AND EXISTS ${file}.br AND file MATCHES "\\.${hex}\\.[a-z0-9]+$")
    continue()
  endif()
  # -n: no name and time in the gzip header, so the same file compresses to the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -c ${file} OUTPUT_FILE ${file}.br
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
