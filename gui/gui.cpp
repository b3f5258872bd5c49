// The GUI layer's entries for the composition root.
#include "gui/gui.h"

#include "gui/event_sink.h"
#include "gui/extended_controls.h"
#include "gui/intrinsic_events.h"
#include "gui/intrinsic_properties.h"
#include "gui/menus.h"
#include "gui/properties.h"
#include "gui/registry.h"
#include "gui/rich_text.h"
#include "gui/tray.h"

namespace wagora::gui {

namespace {

// Removes row `item` (from 0) of a list box or drop-down.
void RemoveItem(const ObjectRef& object, const ustring& itemText) {
  using platform::WidgetKind;
  const auto kind = Ui().Widgets().KindOf(object.Widget());
  if (object.plain || !kind ||
      (*kind != WidgetKind::kList && *kind != WidgetKind::kDropDownList &&
       *kind != WidgetKind::kComboBox)) {
    ShowCatalogueError(ErrorId::InvalidObjectToDelete, kIconError);
    return;
  }
  const ustring item = EvaluateCopy(itemText);
  // A row is a number: a text that is none names no row (rather than row 0).
  const std::optional<double> parsed = ParseNumber(item);
  const auto number = parsed ? ToInt32(*parsed) : std::nullopt;
  if (!number ||
      Ui().Widgets().RemoveItem(object.Widget(), *number) != platform::PropertyResult::kOk) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError, item);
  }
}

// 消せ: removes a control, or closes a window; 「リスト1の0」を消せ removes a row of a list.
void DeleteCommand(StatementRecord& record, RunContext&) {
  const ustring name = TrimAllBlanks(WrittenWord(record.Object));
  if (name == u"タスクトレイ") {
    RemoveTrayIcon();
    return;
  }
  // A path to a control (ウィンドウ2のボタン1) is a whole name; only a name that finds nothing as
  // a whole is an object and an item.
  if (const ObjectRef whole = FindObject(name, true)) {
    DeleteObject(whole);
    return;
  }
  const size_t split = FindNextOutside(name, u"の", 1);
  if (split == 0) {
    FindObject(name, false);
    return;
  }
  if (name.substr(0, split - 1) == u"タスクトレイ") {
    RemoveTrayIcon();
    return;
  }
  const ObjectRef object = FindObject(ustring_view(name).substr(0, split - 1), false);
  if (object) RemoveItem(object, name.substr(split));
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

bool ShowWindowFromScript(const ustring& name, bool topmost, bool modal) {
  const ustring written = TrimAllBlanks(WrittenWord(name));
  // Only a name that begins with a window word, with no の, is a window to show; any other text
  // is a message to show in a box.
  const WindowWordRow* word = WindowWordOfName(written);
  if (!word || written.find(u'の') != ustring::npos) return false;
  // Only the word alone or followed by what gives a number (ウィンドウ2, ウィンドウＡ while Ａ
  // holds one): ウィンドウズフォルダ is a folder's name to show.
  if (written.size() > word->word.size() && !Canonical(word->word, written).numbered) return false;
  if (const ObjectRef window = CreateObject(written, u"", false))
    ShowWindow(*window.window, topmost, modal);
  return true;
}

bool ObjectExists(ustring_view name) {
  const ObjectRef saved = Sono();
  const bool found = static_cast<bool>(FindObject(WrittenWord(name), true));
  Sono() = saved;
  return found;
}

namespace {

// A bridge without a plug-in has no command of its own: the statement goes on with its verb.
ObjectCommandAnswer RunPluginCommand(ustring_view head, ustring_view, ustring_view) {
  if (!FindExtObject(head)) return ObjectCommandAnswer::kNoObject;
  return ObjectCommandAnswer::kNotHandled;
}

}  // namespace

ObjectCommandHooks PluginCommandHooks() {
  return {AnyPluginBridge, RunPluginCommand};
}

void InstallGui() {
  // The tables serve every engine of the process, so they are registered once; each engine's
  // widget service gets the sink.
  static const bool registered = [] {
    RegisterKinds(IntrinsicKinds());
    RegisterIntrinsicEvents();
    // Before the intrinsic words: a word the extended controls have too is theirs for them.
    RegisterExtendedControls();
    InstallIntrinsicProperties();
    RegisterMenuWords();
    RegisterTrayWords();
    RegisterRichText();
    return true;
  }();
  (void)registered;
  InstallEventSink();
  InstallMenuSink();
  InstallTraySink();
}

}  // namespace wagora::gui
