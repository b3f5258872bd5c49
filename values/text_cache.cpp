// The list of the text caches, emptied together at the start of a run.
#include "values/text_cache.h"

namespace wagora {

namespace {

// A cache is linked in when it is made and out when it goes, so the list never holds a cache that
// is gone. A plain pointer needs no construction: caches made before any other static is are
// still linked in.
TextCacheLink* firstCache = nullptr;

}  // namespace

TextCacheLink::TextCacheLink() : next_(firstCache) {
  if (firstCache) firstCache->previous_ = this;
  firstCache = this;
}

TextCacheLink::~TextCacheLink() {
  if (previous_) {
    previous_->next_ = next_;
  } else {
    firstCache = next_;
  }
  if (next_) next_->previous_ = previous_;
}

void ClearTextCaches() {
  for (TextCacheLink* cache = firstCache; cache; cache = cache->next_) cache->Clear();
}

}  // namespace wagora
