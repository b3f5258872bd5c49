// The media commands: 再生 and リピート再生 open and play one medium (a CD, a MIDI file, a wave
// file, a system sound, an MP3 or any file the media library reads, movies shown in a window or
// picture box), 再開 resumes it and 停止 stops and closes it. 一時停止 is a general command that
// pauses media when it does not pause the program.
#include "commands/media_commands.h"

#include "gui/registry.h"
#include "media/mci_strings.h"
#include "media/media_state.h"

namespace wagora {

namespace {

bool NamesCd(ustring_view text) {
  if (text.size() < 2) return false;
  const ustring head = FoldCase(text.substr(0, 2));
  return head == u"ｃｄ" || head == u"cd";
}

// A movie played in a picture box fits the box to the movie when the box sizes itself, and is
// drawn over the whole box otherwise.
void FitPictureBox(const gui::ObjectRef& object) {
  platform::WidgetService& widgets = Ui().Widgets();
  const platform::WidgetId id = object.Widget();
  if (widgets.KindOf(id) != platform::WidgetKind::kPicture) return;
  platform::PropertyValue autoSize;
  const bool sizesItself = widgets.Get(id, platform::WidgetProperty::kAutoSize, autoSize) ==
                               platform::PropertyResult::kOk &&
                           std::get<bool>(autoSize);
  if (sizesItself) {
    // The answer is "x y width height"; the third and fourth words are the movie's size.
    const ustring source = media::SendMciWithAnswer(u"where wgtmedia source");
    std::vector<ustring> words;
    size_t at = 0;
    while (at < source.size()) {
      const size_t blank = source.find(u' ', at);
      const size_t end = blank == ustring::npos ? source.size() : blank;
      if (end > at) words.push_back(source.substr(at, end - at));
      at = end + 1;
    }
    if (words.size() < 4) return;
    const auto width = ParseNumber(words[2]), height = ParseNumber(words[3]);
    if (!width || !height) return;
    widgets.Set(id, platform::WidgetProperty::kWidth, static_cast<int>(*width));
    widgets.Set(id, platform::WidgetProperty::kHeight, static_cast<int>(*height));
    return;
  }
  // The size the script gave the box: a window system that lays windows out later may not have
  // given the box its inside yet.
  platform::PropertyValue width, height;
  if (widgets.Get(id, platform::WidgetProperty::kWidth, width) != platform::PropertyResult::kOk ||
      widgets.Get(id, platform::WidgetProperty::kHeight, height) != platform::PropertyResult::kOk)
    return;
  media::SendMciWithAnswer(u"put wgtmedia window at 0 0 " + IntToText(std::get<int>(width)) + u" " +
                           IntToText(std::get<int>(height)));
}

void Play(StatementRecord& record, bool repeat) {
  media::PlayRequest request;
  request.repeat = repeat;
  if (NamesCd(TrimAllBlanks(record.Object))) {
    request.cd = true;
    // ＣＤのＤドライブ3トラック: the drive before ドライブ, the track before トラック.
    StatementRecord copy = record;
    std::vector<ustring> slots = {u"の", u"ドライブ", u"トラック"};
    BindExtraParticles(copy, slots);
    request.drive = TrimAllBlanks(slots[1]);
    if (!slots[2].empty()) {
      request.track = static_cast<int64_t>(RoundHalfEven(ToNumber(EvaluateCopy(slots[2]))));
    }
    media::PlayMedium(request);
    return;
  }
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  request.file = TrimAllBlanks(EvaluateCopy(record.Object));
  gui::ObjectRef shownIn;
  if (!slots[0].empty()) {
    // What plays stops first, even when the window named for the movie is not there.
    media::StopMedia();
    shownIn = gui::FindObject(TrimAllBlanks(slots[0]), false);
    if (!shownIn) return;
    request.parentHandle = shownIn.Widget();
  }
  if (media::PlayMedium(request) == media::PlayOutcome::kPlayingThroughService && shownIn)
    FitPictureBox(shownIn);
}

void PlayCommand(StatementRecord& record, RunContext&) {
  Play(record, false);
}

void RepeatPlayCommand(StatementRecord& record, RunContext&) {
  Play(record, true);
}

void ResumeCommand(StatementRecord&, RunContext&) {
  media::ResumeMedia();
}

void StopCommand(StatementRecord&, RunContext&) {
  media::StopMedia();
}

const HandlerRow kCommands[] = {
    {u"再生", PlayCommand},
    {u"リピート再生", RepeatPlayCommand},
    {u"再開", ResumeCommand},
    {u"停止", StopCommand},
};

}  // namespace

const std::span<const HandlerRow> kMediaCommandTable(kCommands);

}  // namespace wagora
