// 表示: shows a text in a message box (windows and the task-tray balloon come with the GUI).
#include "commands/show.h"

#include "engine/binding.h"
#include "engine/wgt.h"
#include "values/evaluate.h"
#include "values/resources.h"

namespace wagora {

namespace {
constexpr int kMessageBoxKinds = 201;

// The box style named by the で argument: a word of the message-box table or a sum of them.
int MessageBoxStyle(ustring_view kind) {
  if (kind.empty()) return 0;
  const long byWord = LookupResourceNumber(kMessageBoxKinds, kind);
  if (byWord >= 0) return static_cast<int>(byWord);
  const std::string digits = ToUtf8(EvaluateCopy(kind));
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

void ShowCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"と", u"で", u"に"};
  const ustring object = record.Object;
  BindExtraParticles(record, slots);
  ustring shown = object.empty() ? slots[0] : object;
  const ustring& kind = slots[1];
  Wgt& engine = Engine();
  const ustring text = Evaluate(shown);
  engine.Ui().MessageBox(text, engine.Title(), MessageBoxStyle(kind));
}

}  // namespace

const HandlerRow kShowCommands[] = {
    {u"表示", ShowCommand},
};
const std::span<const HandlerRow> kShowCommandTable(kShowCommands);

}  // namespace wagora
