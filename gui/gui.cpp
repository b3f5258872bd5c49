// The GUI layer's entries for the composition root.
#include "gui/gui.h"

#include "gui/event_sink.h"
#include "gui/intrinsic_events.h"
#include "gui/intrinsic_properties.h"
#include "gui/properties.h"
#include "gui/registry.h"

namespace wagora::gui {

namespace {

// 消せ: removes a control, or closes a window.
void DeleteCommand(StatementRecord& record, RunContext&) {
  const ObjectRef object = FindObject(WrittenWord(record.Object), false);
  if (object) DeleteObject(object);
}

// 使う: makes the object その, making it hidden (under the として name) when it is not there.
void UseCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"として"};
  BindExtraParticles(record, slots);
  const ustring_view name = WrittenWord(record.Object);
  if (FindObject(name, true)) return;
  CreateObject(name, WrittenWord(slots[0]), false);
}

// ついて: makes the object この, keeping the one before for ついておわり (one level only).
ObjectRef konoBackup;

void AboutCommand(StatementRecord& record, RunContext&) {
  konoBackup = Kono();
  // ボタン1について: the object stands before に.
  Kono() = FindObject(WrittenWord(record.Object.empty() ? record.Target : record.Object), false);
}

void AboutEndCommand(StatementRecord&, RunContext&) {
  if (!Kono()) {
    ShowCatalogueError(ErrorId::AboutNotUsed, kIconError);
    return;
  }
  Kono() = konoBackup;
}

// 変え: 「ボタン1の名前」を「OK」に変え writes the property as ボタン1の名前は「OK」 would; a
// path that names no object is reported.
void ChangeCommand(StatementRecord& record, RunContext&) {
  const ustring path = ustring(WrittenWord(record.Object));
  if (WriteProperty(path, record.Target)) return;
  const size_t split = path.find(u'の');
  ShowCatalogueError(ErrorId::ObjectNotFound, kIconError,
                     split == ustring::npos || split == 0 ? path : path.substr(0, split));
}

const HandlerRow kRows[] = {
    {u"変え", ChangeCommand},  {u"消せ", DeleteCommand},           {u"使う", UseCommand},
    {u"ついて", AboutCommand}, {u"ついておわり", AboutEndCommand},
};

}  // namespace

const std::span<const HandlerRow> kObjectCommandTable(kRows);

void CreateFromScript(const ustring& kindText, const ustring& alias, bool visible) {
  CreateObject(WrittenWord(kindText), WrittenWord(alias), visible);
}

bool ShowWindowFromScript(const ustring& name) {
  const ustring_view written = WrittenWord(name);
  // Only a name that begins with a window word, with no の, is a window to show; any other text
  // is a message to show in a box.
  const WindowWordRow* word = WindowWordOfName(written);
  if (!word || written.find(u'の') != ustring_view::npos) return false;
  // Only the word alone or followed by a number: ウィンドウズフォルダ is a folder's name to show.
  const ustring rest = NameKey(written.substr(word->word.size()));
  if (!rest.empty() && !ParseNumber(rest)) return false;
  CreateObject(written, u"", true);
  return true;
}

bool ObjectExists(ustring_view name) {
  const ObjectRef saved = Sono();
  const bool found = static_cast<bool>(FindObject(WrittenWord(name), true));
  Sono() = saved;
  return found;
}

void InstallGui() {
  RegisterKinds(IntrinsicKinds());
  RegisterIntrinsicEvents();
  InstallEventSink();
  InstallIntrinsicProperties();
}

}  // namespace wagora::gui
