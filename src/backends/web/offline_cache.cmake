# cmake -DFOLDER=... -DTEMPLATE=... -P offline_cache.cmake: writes FOLDER/sw.js, the page's
# worker, listing every file of the page's folder (but the worker and precompressed twins) under
# a cache name hashed from their names and contents. Unchanged, the worker is left alone.
file(GLOB_RECURSE names RELATIVE ${FOLDER} ${FOLDER}/*)
list(FILTER names EXCLUDE REGEX "^sw\\.js$|\\.(gz|br|zst)$")
list(SORT names)
set(summary "")
set(listed "")
foreach(name ${names})
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND summary "${digest}  ${name}\n")
  string(APPEND listed "\n  \"./${name}\",")
endforeach()
string(SHA256 hash "${summary}")
string(SUBSTRING ${hash} 0 16 GRENDARA_CACHE_HASH)
set(GRENDARA_CACHE_FILES "${listed}\n")
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
