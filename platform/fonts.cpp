// Font families through fontconfig, loaded at run time so that a machine without it still runs.
#include "platform/fonts.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace wagora::platform {

namespace {

// The few fontconfig types and routines the list needs; the library keeps this binary layout
// stable across its versions.
struct FcPattern;
struct FcObjectSet;
struct FcConfig;
struct FcFontSet {
  int nfont;
  int sfont;
  FcPattern** fonts;
};
constexpr int kFcResultMatch = 0;

struct FontconfigApi {
  int (*Init)() = nullptr;
  FcPattern* (*PatternCreate)() = nullptr;
  void (*PatternDestroy)(FcPattern*) = nullptr;
  FcObjectSet* (*ObjectSetCreate)() = nullptr;
  int (*ObjectSetAdd)(FcObjectSet*, const char*) = nullptr;
  void (*ObjectSetDestroy)(FcObjectSet*) = nullptr;
  FcFontSet* (*FontList)(FcConfig*, FcPattern*, FcObjectSet*) = nullptr;
  void (*FontSetDestroy)(FcFontSet*) = nullptr;
  int (*PatternGetString)(const FcPattern*, const char*, int, unsigned char**) = nullptr;

  bool Load() {
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    bool ok = true;
    auto find = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
      ok = ok && slot;
    };
    find(Init, "FcInit");
    find(PatternCreate, "FcPatternCreate");
    find(PatternDestroy, "FcPatternDestroy");
    find(ObjectSetCreate, "FcObjectSetCreate");
    find(ObjectSetAdd, "FcObjectSetAdd");
    find(ObjectSetDestroy, "FcObjectSetDestroy");
    find(FontList, "FcFontList");
    find(FontSetDestroy, "FcFontSetDestroy");
    find(PatternGetString, "FcPatternGetString");
    return ok && Init();
  }
};

// The family name of a font: the Japanese one when the font has it, else its first.
ustring FamilyOf(const FontconfigApi& fc, const FcPattern* font) {
  unsigned char* first = nullptr;
  if (fc.PatternGetString(font, "family", 0, &first) != kFcResultMatch || !first) return {};
  for (int i = 0;; ++i) {
    unsigned char* family = nullptr;
    unsigned char* language = nullptr;
    if (fc.PatternGetString(font, "family", i, &family) != kFcResultMatch || !family) break;
    if (fc.PatternGetString(font, "familylang", i, &language) == kFcResultMatch && language &&
        std::strcmp(reinterpret_cast<const char*>(language), "ja") == 0) {
      return FromUtf8(reinterpret_cast<const char*>(family));
    }
  }
  return FromUtf8(reinterpret_cast<const char*>(first));
}

// Every family name a font answers to (each language's) with the name it is listed under.
struct FontNames {
  std::vector<ustring> families;
  std::unordered_map<ustring, ustring> listedName;
};

FontNames ListFamilies() {
  FontconfigApi fc;
  if (!fc.Load()) return {};
  FontNames names;
  std::vector<ustring>& families = names.families;
  FcPattern* pattern = fc.PatternCreate();
  FcObjectSet* objects = fc.ObjectSetCreate();
  if (pattern && objects) {
    fc.ObjectSetAdd(objects, "family");
    fc.ObjectSetAdd(objects, "familylang");
    if (FcFontSet* fonts = fc.FontList(nullptr, pattern, objects)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        ustring family = FamilyOf(fc, fonts->fonts[i]);
        if (family.empty()) continue;
        for (int n = 0;; ++n) {
          unsigned char* other = nullptr;
          if (fc.PatternGetString(fonts->fonts[i], "family", n, &other) != kFcResultMatch || !other)
            break;
          names.listedName.emplace(FromUtf8(reinterpret_cast<const char*>(other)), family);
        }
        families.push_back(std::move(family));
      }
      fc.FontSetDestroy(fonts);
    }
  }
  if (objects) fc.ObjectSetDestroy(objects);
  if (pattern) fc.PatternDestroy(pattern);
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return names;
}

const FontNames& Names() {
  // Reading the font configuration takes a while; fonts installed during a run are rare.
  static const FontNames names = ListFamilies();
  return names;
}

}  // namespace

const std::vector<ustring>& FontFamilies() {
  return Names().families;
}

ustring ListedFamilyName(ustring_view family) {
  const auto& listed = Names().listedName;
  const auto found = listed.find(ustring(family));
  return found == listed.end() ? ustring(family) : found->second;
}

}  // namespace wagora::platform
