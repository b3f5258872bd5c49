// 表示: shows a text in a message box (windows and the task-tray balloon come with the GUI).
#include "commands/show.h"

#include "engine/api.h"

namespace wagora {

namespace {
constexpr int kMessageBoxKinds = 201;

// The box style named by the で argument: words of the message-box table, alone or combined as an
// expression (質問＋はいといいえ), or a number.
int MessageBoxStyle(ustring_view kind) {
  if (kind.empty()) return 0;
  const auto style = ToInt32(ToNumber(EvaluateWithConstants(kMessageBoxKinds, kind)));
  return style.value_or(0);
}

WindowShower windowShower = nullptr;
BalloonShower balloonShower = nullptr;

void ShowCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"と", u"で", u"に"};
  const ustring object = record.Object;
  BindExtraParticles(record, slots);
  ustring shown = object.empty() ? slots[0] : object;
  const ustring& kind = slots[1];
  if (windowShower) {
    const ustring_view manner = WrittenWord(kind);
    if (windowShower(shown, WrittenWord(slots[2]) == u"常に手前",
                     manner == u"モーダル" || manner == u"ダイアログ"))
      return;
  }
  const ustring text = Evaluate(shown);
  if (balloonShower && WrittenWord(slots[2]) == u"タスクトレイ") {
    balloonShower(text, MessageBoxStyle(kind));
    return;
  }
  Ui().MessageBox(text, Title(), MessageBoxStyle(kind));
}

}  // namespace

const HandlerRow kShowCommands[] = {
    {u"表示", ShowCommand},
};
const std::span<const HandlerRow> kShowCommandTable(kShowCommands);

void SetWindowShower(WindowShower shower) {
  windowShower = shower;
}

void SetBalloonShower(BalloonShower shower) {
  balloonShower = shower;
}

}  // namespace wagora
