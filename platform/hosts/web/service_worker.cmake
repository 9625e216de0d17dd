# Writes SITE/sw.js from TEMPLATE: the site's files, each with the SHA-256 digest of its
# content, and a version that is a digest of them all, so every build that changes a file
# gets its own cache. "./" is the page itself, index.html.
# CACHE names the program's caches.
set(SUMBUDDY_WEB_CACHE ${CACHE})
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digest_input "")
file(SHA256 ${SITE}/index.html page_sum)
set(entries "\n  \"./\": \"${page_sum}\"")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND digest_input "${f} ${sum}\n")
  string(APPEND entries ",\n  \"${f}\": \"${sum}\"")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 SUMBUDDY_WEB_VERSION)
set(SUMBUDDY_WEB_FILES "${entries},\n")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
