# Run after the page's files are in the site folder: writes the service worker with the list of
# every file and a digest of their contents (its cache's name).
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P web_site.cmake
file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(all "")
set(quoted "'./'")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND quoted ", '${f}'")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 16 UPMERGE_SITE_DIGEST)
set(UPMERGE_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
