// Objects that scripts name but that have no widget: the extension object (a plug-in bridge that
// has no plug-in yet) and the information object of a drive (ドライブＣ).
#pragma once

#include <memory>

#include "base/text.h"

namespace wagora::gui {

// What a property access of such an object came to.
enum class PlainAccess {
  kOk,
  kUnknownWord,  // the object has no property of that word: the caller reports it
  kReported,     // it failed and said why
};

class PlainObject {
 public:
  virtual ~PlainObject() = default;
  // Plug-in bridges are offered the commands written with their names (メール1の送信).
  virtual bool IsPluginBridge() const { return false; }
  virtual const ustring& Name() const = 0;
  virtual PlainAccess Read(ustring_view word, ustring& value) = 0;
  virtual PlainAccess Write(ustring_view word, const ustring& value) = 0;
  // A property statement's value as written; most objects take it evaluated (Write), some
  // evaluate it their own way.
  virtual PlainAccess WriteWritten(ustring_view word, const ustring& raw);
};

// 拡張オブジェクト: a bridge without a plug-in, named `name`.
std::shared_ptr<PlainObject> MakeExtensionObject(ustring_view name);

// The drive that `written` names (the evaluated rest of ドライブ…): a path inside it, or a letter
// with an optional ":" and "\" (C is the first mount point "/", D the second, and so on, as
// ドライブ検索 counts them). Null when there is no such drive.
std::shared_ptr<PlainObject> MakeDriveObject(ustring_view name, ustring_view written);

}  // namespace wagora::gui
