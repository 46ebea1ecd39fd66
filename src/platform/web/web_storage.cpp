#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace pelundario::platform {

namespace {

// clang-format off
// Bytes as base64 text, the form localStorage keeps safely. True when the
// browser took them.
EM_JS(int, storeFile, (const char* prefix, const char* path, const uint8_t* data, int size), {
  try {
    let text = "";
    // One character per byte, codes 0 to 255, because btoa throws on higher ones.
    for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[data + i]);
    localStorage.setItem(UTF8ToString(prefix) + UTF8ToString(path), btoa(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, tellStorageRefused, (const char* path), {
  const page = Module["page"];
  if (page && page.storageRefused) page.storageRefused(UTF8ToString(path));
});

EM_JS(void, restoreFiles, (const char* prefixText), {
  const prefix = UTF8ToString(prefixText);
  let keys = [];
  try {
    for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
  } catch (e) {
    return;  // storage switched off: nothing was kept
  }
  for (const key of keys) {
    if (!key || !key.startsWith(prefix)) continue;
    const path = key.substring(prefix.length);
    // Caught per file, so one bad entry does not stop those after it.
    try {
      const text = atob(localStorage.getItem(key));
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      const slash = path.lastIndexOf("/");
      // writeFile creates no directories; "ranking.dat" gives slash -1 and "/a.dat" gives 0, so
      // neither needs one.
      if (slash > 0) FS.mkdirTree(path.substring(0, slash));
      FS.writeFile(path, bytes);
    } catch (e) {
      console.warn("pelundario: stored " + path + " is unreadable; starting without it");
    }
  }
});
// clang-format on

}  // namespace

bool WebFileWriter::replaceFile(const std::string& path, const uint8_t* data, size_t size) {
  if (!storeFile(StoredFilePrefix, path.c_str(), data, static_cast<int>(size))) {
    // The game's own message ("death" for the ranking) says only that it
    // failed; the page says why.
    tellStorageRefused(path.c_str());
    return false;
  }
  return FileWriter::replaceFile(path, data, size);
}

void restoreStoredFiles() {
  restoreFiles(StoredFilePrefix);
}

}  // namespace pelundario::platform
