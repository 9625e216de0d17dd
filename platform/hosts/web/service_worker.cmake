# Writes SITE/sw.js from TEMPLATE: the list of the site's files, and a version that is a
# digest of them, so every build that changes a file gets its own cache; CACHE names the
# program's caches.
set(SUMBUDDY_WEB_CACHE ${CACHE})
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digest_input "")
set(quoted "\"./\"")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND digest_input "${f} ${sum}\n")
  string(APPEND quoted ", \"${f}\"")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 SUMBUDDY_WEB_VERSION)
set(SUMBUDDY_WEB_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
