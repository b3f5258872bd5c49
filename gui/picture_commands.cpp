// 画像コピー, 右回転, 左右回転, 上下回転 and ネガポジ: the objects are found here, the pixels are
// moved by media/.
#include "gui/picture_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "gui/colours.h"
#include "gui/drawing_place.h"
#include "gui/registry.h"
#include "media/canvases.h"
#include "media/picture_filters.h"
#include "media/picture_ops.h"
#include "media/pictures.h"
#include "media/turtle.h"

namespace wagora::gui {

namespace {

using media::Region;
using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetProperty;

// One side of a copy: the object, and its corner and size when the text gave them.
struct Spot {
  WidgetId widget = platform::kNoWidget;
  Region region;
  bool corner = false;
  bool size = false;
};

int IntOf(WidgetId widget, WidgetProperty property) {
  PropertyValue value;
  if (Ui().Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return 0;
  return std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
}

// "X", "Xのx,y" or "Xのx,yからw,h": the object is looked up, with a message when missing.
std::optional<Spot> ReadSpot(ustring_view raw) {
  const ustring text(WrittenWord(TrimAllBlanks(raw)));
  Spot spot;
  ustring name = text;
  if (const size_t split = FindNextOutside(text, u"の", 1); split != 0) {
    name = text.substr(0, split - 1);
    const ustring rest = text.substr(split);
    const size_t from = FindNextOutside(rest, u"から");
    const auto corner =
        ReadPair(from == 0 ? ustring_view(rest) : ustring_view(rest).substr(0, from - 1));
    spot.region.x = static_cast<int64_t>(corner[0]);
    spot.region.y = static_cast<int64_t>(corner[1]);
    spot.corner = true;
    if (from != 0) {
      const auto size = ReadPair(ustring_view(rest).substr(from - 1 + 2));
      spot.region.w = static_cast<int64_t>(size[0]);
      spot.region.h = static_cast<int64_t>(size[1]);
      spot.size = true;
    }
  }
  const ObjectRef object = FindObject(name, false);
  if (!object) return std::nullopt;
  if (object.plain) {
    ShowCatalogueError(ErrorId::UnknownCause, kIconError,
                       u"「" + name + u"」は、ウィンドウでもコントロールでもありません。");
    return std::nullopt;
  }
  spot.widget = object.Widget();
  return spot;
}

// The picture an object shows: the drawing of a window or picture box, the picture of an image.
const platform::Raster* PictureOf(WidgetId widget, platform::Raster& loaded) {
  const auto kind = Ui().Widgets().KindOf(widget);
  if (!kind) return nullptr;
  if (media::IsCanvasKind(*kind)) {
    media::Canvas* canvas = media::CanvasOf(widget);
    return canvas ? &canvas->image : nullptr;
  }
  if (*kind != platform::WidgetKind::kImage) return nullptr;
  if (widget == TurtleImage(false)) return &TurtlePictureShown();
  PropertyValue file;
  Ui().Widgets().Get(widget, WidgetProperty::kPictureFile, file);
  const ustring& path = std::get<ustring>(file);
  if (path.empty() || !media::ReadPictureFile(path, loaded)) return nullptr;
  return &loaded;
}

// The raster operation: the raw text as a 32-bit number (&h for hexadecimal), 0 when it is none.
uint32_t RasterOperation(ustring_view raw) {
  const ustring text(WrittenWord(TrimAllBlanks(raw)));
  if (text.empty()) return media::kSourceCopy;
  if (text.size() > 2 && text[0] == u'&' && (text[1] == u'h' || text[1] == u'H')) {
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char16_t c = text[i];
      const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
      if (digit < 0) return 0;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
  }
  const auto number = ParseNumber(text);
  const auto whole = number ? ToInt32(RoundHalfEven(*number)) : std::nullopt;
  return whole ? static_cast<uint32_t>(*whole) : 0;
}

bool IsScreenWord(ustring_view text) {
  return text == u"画面" || text == u"アクティブウィンドウ" || text == u"クリップボード";
}

void CopyCommand(StatementRecord& record, RunContext&) {
  const ustring source = ustring(WrittenWord(TrimAllBlanks(record.Object)));
  const ustring target = ustring(WrittenWord(TrimAllBlanks(record.Target)));
  if (IsScreenWord(source) || IsScreenWord(target)) {
    // The screen and the clipboard's pictures are not reached by this runtime yet.
    ShowCatalogueError(
        ErrorId::UnknownCause, kIconWarning,
        u"「" + (IsScreenWord(source) ? source : target) + u"」の画像はコピーできません。");
    return;
  }
  const uint32_t rop = RasterOperation(record.Args.empty() ? ustring() : record.Args[0]);
  std::optional<Spot> from = ReadSpot(record.Object);
  if (!from) return;
  std::optional<Spot> to = ReadSpot(record.Target);
  if (!to) return;
  platform::Raster loaded;
  const platform::Raster* picture = PictureOf(from->widget, loaded);
  const auto targetKind = Ui().Widgets().KindOf(to->widget);
  media::Canvas* canvas =
      targetKind && media::IsCanvasKind(*targetKind) ? media::CanvasOf(to->widget) : nullptr;
  if (!picture || !canvas) {
    ShowCatalogueError(ErrorId::InvalidNumber, kIconInformation, u"");
    return;
  }
  if (!from->size) {
    const bool image = picture == &loaded || from->widget == TurtleImage(false);
    from->region.w = image ? picture->width : IntOf(from->widget, WidgetProperty::kClientWidth);
    from->region.h = image ? picture->height : IntOf(from->widget, WidgetProperty::kClientHeight);
  }
  if (!to->size) {
    to->region.w = from->region.w;
    to->region.h = from->region.h;
  }
  // A copy within one picture reads the picture as it was before.
  if (picture == &canvas->image) {
    loaded = canvas->image;
    picture = &loaded;
  }
  media::CopyPicture(*picture, from->region, canvas->image, to->region, rop);
  media::Show(*canvas);
}

// The drawing of the object the command names, for the turns and the negative.
media::Canvas* NamedCanvas(const StatementRecord& record) {
  const ObjectRef object = FindObject(WrittenWord(TrimAllBlanks(record.Object)), false);
  if (!object || object.plain) return nullptr;
  const auto kind = Ui().Widgets().KindOf(object.Widget());
  if (!kind || !media::IsCanvasKind(*kind)) return nullptr;
  return media::CanvasOf(object.Widget());
}

template <void (*Operation)(platform::Raster&)>
void Apply(StatementRecord& record, RunContext&) {
  if (media::Canvas* canvas = NamedCanvas(record)) {
    Operation(canvas->image);
    media::Show(*canvas);
  }
}

// The names that choose a filter, in the order the command table registers them: the first that
// the verb holds chooses. 色反転, ストライプイン and ストライプアウト choose none and change
// nothing; 合成 is not drawn by this runtime yet.
enum class FilterChoice { kNone, kFilter, kGradation, kRotation };
struct FilterName {
  const char16_t* name;
  FilterChoice choice;
  media::Filter filter;
};
constexpr FilterName kFilterNames[] = {
    {u"色反転", FilterChoice::kNone, {}},
    {u"ネガポジ", FilterChoice::kFilter, media::Filter::kNegative},
    {u"ストライプイン", FilterChoice::kNone, {}},
    {u"ストライプアウト", FilterChoice::kNone, {}},
    {u"白黒", FilterChoice::kFilter, media::Filter::kGreyscale},
    {u"モザイク", FilterChoice::kFilter, media::Filter::kMosaic},
    {u"コントラスト", FilterChoice::kFilter, media::Filter::kContrast},
    {u"セピア", FilterChoice::kFilter, media::Filter::kSepia},
    {u"ぼかし", FilterChoice::kFilter, media::Filter::kBlur},
    {u"ぼかす", FilterChoice::kFilter, media::Filter::kBlur},
    {u"ぼかせ", FilterChoice::kFilter, media::Filter::kBlur},
    {u"エンボス", FilterChoice::kFilter, media::Filter::kEmboss},
    {u"ソラリゼーション", FilterChoice::kFilter, media::Filter::kSolarize},
    {u"鮮明化", FilterChoice::kFilter, media::Filter::kSharpen},
    {u"合成", FilterChoice::kNone, {}},
    {u"回転", FilterChoice::kRotation, {}},
    {u"グラデーション", FilterChoice::kGradation, {}},
};

// The から, まで and で arguments of a filter, written in that order after the を argument. They
// are cut from the statement's text here: the particle binder would take the で of まで for a
// particle of its own.
struct FilterArguments {
  ustring from;
  ustring to;
  ustring with;
  ustring toward;  // へ: the direction of a gradation
};

FilterArguments ReadFilterArguments(const StatementRecord& record) {
  ustring text = record.Text;
  std::erase(text, kParticleMark);
  FilterArguments arguments;
  const size_t object = FindNextOutside(text, u"を");
  if (object == 0) return arguments;
  // Where each particle stands after the を argument (0-based), the で of まで left out; each
  // argument runs from the end of the particle before it.
  struct Found {
    size_t at;
    size_t length;
    ustring* argument;
  };
  std::vector<Found> found;
  const std::pair<const char16_t*, ustring*> particles[] = {{u"から", &arguments.from},
                                                            {u"まで", &arguments.to},
                                                            {u"で", &arguments.with},
                                                            {u"へ", &arguments.toward}};
  for (const auto& [particle, argument] : particles) {
    const ustring_view word = particle;
    size_t at = object;
    while ((at = FindNextOutside(text, word, at)) != 0) {
      if (!(word == u"で" && at >= 2 && text[at - 2] == u'ま')) {
        found.push_back({at - 1, word.size(), argument});
        break;
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
  size_t start = object;
  for (const Found& particle : found) {
    if (particle.argument)
      *particle.argument = TrimAllBlanks(ustring_view(text).substr(start, particle.at - start));
    start = particle.at + particle.length;
  }
  return arguments;
}

void FilterCommand(StatementRecord& record, RunContext&) {
  const FilterName* chosen = nullptr;
  for (const FilterName& name : kFilterNames) {
    if (record.Verb.find(name.name) != ustring::npos) {
      chosen = &name;
      break;
    }
  }
  if (!chosen || chosen->choice == FilterChoice::kNone) return;
  const FilterArguments arguments = ReadFilterArguments(record);
  media::Canvas* canvas = NamedCanvas(record);
  if (!canvas) return;
  media::FilterRegion region;
  if (chosen->choice == FilterChoice::kRotation) {
    const double degrees = ToNumber(EvaluateCopy(arguments.with));
    if (!std::isfinite(degrees)) {
      ShowCatalogueError(ErrorId::InvalidCommandNumber, kIconInformation);
      return;
    }
    PropertyValue background;
    Ui().Widgets().Get(canvas->widget, WidgetProperty::kBackColor, background);
    media::Rotate(
        canvas->image, static_cast<float>(degrees),
        media::DrawnColour(std::holds_alternative<int>(background) ? std::get<int>(background)
                                                                   : 0xFFFFFF));
    media::Show(*canvas);
    return;
  }
  if (chosen->choice == FilterChoice::kGradation) {
    const ustring_view way = WrittenWord(arguments.toward);
    const int direction = way == u"横" ? 1 : way == u"斜め左上" ? 2 : 0;
    media::Gradation(canvas->image, region,
                     media::DrawnColour(ColourFromText(EvaluateCopy(arguments.with))),
                     media::DrawnColour(ColourFromText(EvaluateCopy(arguments.from))), direction);
    media::Show(*canvas);
    return;
  }
  if (!arguments.from.empty() || !arguments.to.empty()) {
    ustring cells = arguments.from.empty() ? ustring() : EvaluateCopy(arguments.from);
    if (!arguments.to.empty()) cells += u"," + EvaluateCopy(arguments.to);
    const std::vector<ustring> pieces = SplitCells(cells);
    int64_t* corners[] = {&region.x1, &region.y1, &region.x2, &region.y2};
    for (size_t i = 0; i < 4 && i < pieces.size(); ++i) {
      if (const auto number = ParseNumber(TrimAllBlanks(pieces[i])))
        *corners[i] = static_cast<int64_t>(std::clamp(*number, -1.0e9, 1.0e9));
    }
  }
  int amount = 0;
  if (!arguments.with.empty()) {
    const auto number = ParseNumber(TrimAllBlanks(EvaluateCopy(arguments.with)));
    const auto whole = number ? ToInt16(RoundHalfEven(*number)) : std::nullopt;
    if (!whole) {
      ShowCatalogueError(ErrorId::InvalidCommandNumber, kIconInformation);
      return;
    }
    amount = *whole;
  }
  media::ApplyFilter(canvas->image, chosen->filter, region, amount);
  media::Show(*canvas);
}

const HandlerRow kRows[] = {
    {u"画像コピー", CopyCommand},
    {u"右回転", Apply<media::HalfTurn>},
    {u"左右回転", Apply<media::MirrorLeftRight>},
    {u"上下回転", Apply<media::MirrorUpDown>},
    {u"色反転", FilterCommand},
};

}  // namespace

const std::span<const HandlerRow> kPictureCommandTable(kRows);

}  // namespace wagora::gui
