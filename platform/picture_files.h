// Picture files: reading PNG, JPEG, BMP, GIF, ICO and the other formats of the desktop's picture
// loader into rasters, and writing rasters as PNG, JPEG or BMP files, each replaced whole.
#pragma once

#include <string>

#include "platform/raster.h"

namespace wagora::platform {

enum class PictureLoadResult {
  kOk,
  kNotFound,    // no such file (or a folder of the path is missing)
  kNotPicture,  // unreadable, corrupt, or of a format no loader knows
  kTooLarge,    // larger than a raster may be
  kNoLibrary,   // the picture loader cannot be loaded
};

// Reads a picture file; on failure `why` describes it and `picture` is unchanged.
PictureLoadResult LoadPictureFile(const std::string& path, Raster& picture, std::string& why);

enum class PictureFormat { kPng, kJpeg, kBmp };

// Writes a raster, its alpha ignored (the images of windows are opaque). `quality` 1 to 100 and
// `progressive` are JPEG's. Answers 0 or an errno value (EIO when a library failed, with `why`);
// the file is replaced whole or not at all.
int SavePictureFile(const Raster& picture, const std::string& path, PictureFormat format,
                    int quality, bool progressive, std::string& why);

}  // namespace wagora::platform
