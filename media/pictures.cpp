// Loading and saving whole pictures of windows and picture boxes.
#include "media/pictures.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "engine/api.h"
#include "media/canvases.h"
#include "platform/canvas.h"
#include "platform/os.h"
#include "platform/picture_files.h"

namespace wagora::media {

namespace {

struct JpegOptions {
  bool progressive = false;
  int quality = 0;
};

JpegOptions& Jpeg() {
  static JpegOptions options;
  return options;
}

// The extension of a path in lower case, without its dot.
ustring LowerExtension(ustring_view path) {
  const size_t dot = path.find_last_of(u'.');
  const size_t slash = path.find_last_of(u"/\\");
  if (dot == ustring_view::npos || (slash != ustring_view::npos && slash > dot)) return {};
  ustring extension(path.substr(dot + 1));
  for (char16_t& c : extension) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return extension;
}

// Whether a file that can be opened lacks the PNG signature; a file that cannot be opened is left
// to the loader, which tells why.
bool LacksPngSignature(const std::string& path) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  char head[8] = {};
  return !file.read(head, 8) || !std::equal(head, head + 8, kSignature);
}

}  // namespace

bool ReadPictureFile(ustring_view path, platform::Raster& picture) {
  if (TrimAllBlanks(path) == u"0") {
    ShowCatalogueError(ErrorId::FileNotFoundQuoteHint, kIconWarning, u"");
    return false;
  }
  const std::string native = platform::NativePath(path);
  std::string why;
  if (LowerExtension(path) == u"png" && LacksPngSignature(native)) return false;
  switch (platform::LoadPictureFile(native, picture, why)) {
    case platform::PictureLoadResult::kOk:
      return true;
    case platform::PictureLoadResult::kNotFound:
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, path);
      return false;
    case platform::PictureLoadResult::kTooLarge:
      ShowCatalogueError(ErrorId::UnknownCause, kIconWarning,
                         ustring(path) + u": 画像が大きすぎます（" + FromUtf8(why) + u"）。");
      return false;
    case platform::PictureLoadResult::kNoLibrary:
      ShowCatalogueError(ErrorId::UnknownCause, kIconWarning,
                         u"画像を読み込むライブラリがありません。" + FromUtf8(why));
      return false;
    case platform::PictureLoadResult::kNotPicture:
      break;
  }
  ShowCatalogueError(ErrorId::UnknownCause, kIconWarning,
                     ustring(path) + u"は画像ファイルとして読めません。");
  return false;
}

bool LoadPictureInto(platform::WidgetId widget, ustring_view path) {
  platform::Raster picture;
  if (!ReadPictureFile(path, picture)) return false;
  platform::WidgetService& widgets = Ui().Widgets();
  // A picture box takes the size of a PNG file, and of any picture when it sizes itself.
  platform::PropertyValue autoSize;
  const bool sizes = LowerExtension(path) == u"png" ||
                     (widgets.Get(widget, platform::WidgetProperty::kAutoSize, autoSize) ==
                          platform::PropertyResult::kOk &&
                      std::holds_alternative<bool>(autoSize) && std::get<bool>(autoSize));
  if (sizes && widgets.KindOf(widget) == platform::WidgetKind::kPicture) {
    widgets.Set(widget, platform::WidgetProperty::kWidth, picture.width);
    widgets.Set(widget, platform::WidgetProperty::kHeight, picture.height);
  }
  Canvas* canvas = CanvasOf(widget);
  if (!canvas) return false;
  ClearCanvas(*canvas);
  Stamp(*canvas, picture, 0, 0, picture.width, picture.height);
  return true;
}

void SaveRaster(const platform::Raster& picture, ustring_view path) {
  const ustring extension = LowerExtension(path);
  platform::PictureFormat format = platform::PictureFormat::kBmp;
  if (extension == u"png") format = platform::PictureFormat::kPng;
  if (extension == u"jpg" || extension == u"jpeg") format = platform::PictureFormat::kJpeg;
  const int quality = Jpeg().quality == 0 ? 50 : Jpeg().quality;
  std::string why;
  const int error = platform::SavePictureFile(picture, platform::NativePath(path), format, quality,
                                              Jpeg().progressive, why);
  if (error == 0) return;
  if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS || error == EISDIR)
    ShowCatalogueError(ErrorId::InvalidOrReadOnlyFolder, kIconError, path);
  else
    ShowCatalogueError(ErrorId::CannotSave, kIconError, FromUtf8(why));
}

void SavePicture(platform::WidgetId widget, ustring_view path) {
  // The events still queued are let through first, so that what the window shows is saved.
  PendingEventPass(PassKind::kBusy);
  Canvas* canvas = CanvasOf(widget);
  if (!canvas) {
    // Only a widget larger than any picture may be has no drawing.
    ShowCatalogueError(ErrorId::CannotSave, kIconError, u"画像が大きすぎます。");
    return;
  }
  // Only what the widget shows is saved: the image is larger when the widget has shrunk since.
  platform::PropertyValue width, height;
  if (Ui().Widgets().Get(widget, platform::WidgetProperty::kClientWidth, width) !=
          platform::PropertyResult::kOk ||
      Ui().Widgets().Get(widget, platform::WidgetProperty::kClientHeight, height) !=
          platform::PropertyResult::kOk) {
    SaveRaster(canvas->image, path);
    return;
  }
  const int w = std::clamp(std::get<int>(width), 1, canvas->image.width);
  const int h = std::clamp(std::get<int>(height), 1, canvas->image.height);
  if (w == canvas->image.width && h == canvas->image.height) {
    SaveRaster(canvas->image, path);
    return;
  }
  platform::Raster shown;
  shown.width = w;
  shown.height = h;
  shown.pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    std::copy_n(canvas->image.Row(y), w, shown.pixels.begin() + static_cast<ptrdiff_t>(y) * w);
  }
  SaveRaster(shown, path);
}

void SetJpegProgressive(bool on) {
  Jpeg().progressive = on;
}

void SetJpegQuality(int quality) {
  Jpeg().quality = quality;
}

void ResetPictureOptions() {
  Jpeg() = JpegOptions{};
}

}  // namespace wagora::media
