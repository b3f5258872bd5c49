// Reading and writing properties: the path names the object, the object's kind and the word find
// a registered row (gui/property_table.h), and the row reads or writes.
#include "gui/properties.h"

#include "engine/api.h"
#include "gui/docking.h"
#include "gui/event_sink.h"
#include "gui/property_table.h"
#include "gui/registry.h"
#include "gui/timers.h"
#include "media/media_properties.h"

namespace wagora::gui {

namespace {

using platform::WidgetKind;

std::optional<WidgetKind> KindOf(const ObjectRef& object) {
  return Ui().Widgets().KindOf(object.Widget());
}

void ReportUnknownWord(const PropertyPath& path, bool writing) {
  if (writing) {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError,
                       u"「" + path.objectName + u"」に「" + path.property + u"」");
    return;
  }
  // A word read wrongly is reported only while its window can be seen: a hidden window's
  // expressions are often probes of what an object has.
  platform::PropertyValue shown;
  if (Ui().Widgets().Get(CurrentWindow().id, platform::WidgetProperty::kVisible, shown) ==
          platform::PropertyResult::kOk &&
      std::get<bool>(shown)) {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, path.property);
  }
}

}  // namespace

bool ReadProperty(ustring_view text, ustring_view args, ustring& value) {
  // Names without の are never properties: they leave at once, before any lookup.
  if (!args.empty() || text.find(u'の') == ustring_view::npos) return false;
  if (ReadTimerProperty(text, value)) return true;
  if (media::ReadMediaProperty(text, value)) return true;
  if (!MayNameObject(text)) return false;
  const std::optional<PropertyPath> path = SplitObjectPath(text, true);
  if (!path || !path->object) return false;
  if (path->object.plain) {
    // Objects without a widget read their properties by word.
    value.clear();
    if (path->object.plain->Read(path->property, value) == PlainAccess::kUnknownWord)
      ReportUnknownWord(*path, false);
    return true;
  }
  const std::optional<WidgetKind> kind = KindOf(path->object);
  const PropertyRow* row = kind ? FindPropertyRow(path->property, *kind) : nullptr;
  if (!row && kind && ReadByWordHandler(path->object, *kind, path->property, value)) return true;
  if (!row) {
    // ウィンドウ2のボタン1 alone names a control (or one that is not there), as a condition's
    // object may: it is no property.
    if (path->object.control == platform::kNoWidget &&
        (KindOfName(path->property) ||
         path->object.window->objects.contains(NameKey(path->property))))
      return false;
    value.clear();
    if (!kind || !IsQuietKind(*kind)) ReportUnknownWord(*path, false);
    return true;
  }
  if (!row->read && row->count == 0) {
    // A word that can only be written (追加 of a list).
    value.clear();
    ReportUnknownWord(*path, false);
    return true;
  }
  ReadRow(*row, path->object, value);
  return true;
}

bool WriteProperty(ustring_view pathText, const ustring& rawValue) {
  // Every assignment asks first: the target of a property always holds の (この幅 too), so the
  // names of variables leave at once.
  if (pathText.find(u'の') == ustring_view::npos) return false;
  if (WriteTimerProperty(pathText, rawValue)) return true;
  if (media::WriteMediaProperty(pathText, rawValue)) return true;
  if (!MayNameObject(pathText)) return false;
  const std::optional<PropertyPath> path = SplitObjectPath(pathText, true);
  if (!path) return false;
  if (!path->object) {
    // Only a name that looks like an object's is reported; any other is a variable's name.
    const ustring& name = path->objectName;
    if (LooksLikeObjectName(name)) {
      ShowCatalogueError(ErrorId::ObjectNotFound, kIconError, name);
      return true;
    }
    return false;
  }
  if (path->object.plain) {
    if (path->object.plain->WriteWritten(path->property, rawValue) == PlainAccess::kUnknownWord)
      ReportUnknownWord(*path, true);
    return true;
  }
  const std::optional<WidgetKind> kind = KindOf(path->object);
  const PropertyRow* row = kind ? FindPropertyRow(path->property, *kind) : nullptr;
  if (!row && kind && WriteByWordHandler(path->object, *kind, path->property, rawValue))
    return true;
  if (!row) {
    if (!kind || !IsQuietKind(*kind)) ReportUnknownWord(*path, true);
    return true;
  }
  WriteRow(*row, path->object, MakeWrittenValue(rawValue));
  if (path->object.control == platform::kNoWidget) RedockWindow(*path->object.window);
  PropertyWritten(path->object.Widget(), *kind, std::span(row->properties.data(), row->count));
  return true;
}

}  // namespace wagora::gui
