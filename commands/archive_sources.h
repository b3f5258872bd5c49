// What the archive commands read from names: the kind an archive's name gives, the code page of
// legacy entry names, and the base folder and names that 圧縮 packs.
#pragma once

#include <vector>

#include "base/text.h"
#include "platform/archive.h"

namespace wagora {

// The kind given by the extension of the name's file part (compared in lower case); kNone for an
// extension outside the list, which leaves the decision to the file's content.
platform::ArchiveKind ArchiveKindOfName(ustring_view name);

// The extension of the name's file part in upper case ("RAR" for "x.rar").
ustring UpperExtension(ustring_view name);

// Entry names in the code page of the machines that wrote legacy archives (code page 932).
const platform::EntryNameCodec& CodePage932EntryNames();

// The base folder and the names of 圧縮, as its command line gives them: a list (a separator
// outside brackets) is packed from the folder all its names share, each name stored after that
// folder; a full path ("/" or "\" first) is packed from its own folder ("*.*" when it names a
// folder); anything else from the から folder.
struct ArchiveSources {
  ustring baseFolder;
  std::vector<ustring> names;
};
ArchiveSources ArchiveSourcesOf(ustring_view source, ustring_view baseFolder);

}  // namespace wagora
