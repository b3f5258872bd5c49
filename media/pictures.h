// Whole pictures: loading picture files into windows and picture boxes, saving their drawing as
// PNG, JPEG or bitmap files, and the JPEG options that saving uses.
#pragma once

#include "base/text.h"
#include "platform/raster.h"
#include "platform/widgets.h"

namespace wagora::media {

// Reads a picture file for a script, reporting a failure with its message: a missing file, a
// file that is no picture. A file named .png that lacks the PNG signature gives nothing, silently.
bool ReadPictureFile(ustring_view path, platform::Raster& picture);

// Loads a picture file into a window or picture box: its drawing becomes the picture, painted at
// the top left corner over its background; a picture box takes the picture's size. False (reported)
// when the file could not be read.
bool LoadPictureInto(platform::WidgetId widget, ustring_view path);

// Saves the drawing of a window or picture box by the path's extension: .png, .jpg or .jpeg, and
// a bitmap for any other. Reports a failure.
void SavePicture(platform::WidgetId widget, ustring_view path);
// Saves a picture the same way.
void SaveRaster(const platform::Raster& picture, ustring_view path);

// The JPEG options (JPEGプログレッシブ, JPEG圧縮率); a quality of 0 saves with 50.
void SetJpegProgressive(bool on);
void SetJpegQuality(int quality);
// Back to the options a run starts with.
void ResetPictureOptions();

}  // namespace wagora::media
