# Build-time script: writes the site's service worker from the page's sw.js,
# with the site's version, a digest of every file the worker keeps, and their
# names. A new site is a new worker, byte for byte.
#   cmake -DSITE=dir -DTEMPLATE=sw.js -DFILES=a,b,c -P worker.cmake
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN names ", " names)
file(READ ${TEMPLATE} worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${names}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
