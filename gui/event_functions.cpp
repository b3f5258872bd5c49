// The functions that read what the last events left: 押したボタン, 押したキー, マウスの横,
// マウスの縦 and ドロップされたファイル.
#include "gui/event_functions.h"

#include "gui/event_values.h"

namespace wagora::gui {

// One set of values for the whole process. The event sink writes it, the functions below read it,
// and ClearEventValues resets it.
EventValues& LastEventValues() {
  static EventValues values;
  return values;
}

void ClearEventValues() {
  LastEventValues() = EventValues{};
}

namespace {

void PressedButton(ustring& result, CallArguments&) {
  result = LastEventValues().button;
}

void PressedKey(ustring& result, CallArguments&) {
  result = LastEventValues().key;
}

// The stored pixel position is returned as text; MouseY does the same for y.
void MouseX(ustring& result, CallArguments&) {
  result = NumberToText(LastEventValues().x);
}

void MouseY(ustring& result, CallArguments&) {
  result = NumberToText(LastEventValues().y);
}

void DroppedFiles(ustring& result, CallArguments&) {
  result = LastEventValues().droppedFiles;
}

// Each row pairs the name a script calls with its handler. None of the handlers reads its
// arguments.
const FunctionRow kRows[] = {
    {u"ドロップされたファイル", DroppedFiles}, {u"マウスの横", MouseX},     {u"マウスの縦", MouseY},
    {u"押したボタン", PressedButton},          {u"押したキー", PressedKey},
};

}  // namespace

// The span views the static kRows array, so it stays valid for the whole process.
const std::span<const FunctionRow> kEventFunctionTable(kRows);

}  // namespace wagora::gui
