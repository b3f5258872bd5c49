// Code from elsewhere: 日本語処理 (a text as statements), 実行 (another script in this run),
// 参照 (a library of procedures), 宣言 (new command names and external routines), 利用.
#include "engine/nested_scripts.h"

#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/procedures.h"
#include "engine/script_text.h"
#include "engine/wgt.h"
#include "engine/wgx_file.h"
#include "prepare/binding.h"
#include "prepare/prepare.h"
#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

ustring FileNamePart(ustring_view path) {
  const size_t cut = path.find_last_of(u"/\\");
  return ustring(cut == ustring_view::npos ? path : path.substr(cut + 1));
}

ustring LowerExtension(ustring_view path) {
  const ustring name = FileNamePart(path);
  const size_t dot = name.rfind(u'.');
  return dot == ustring::npos ? ustring() : FoldCase(ustring_view(name).substr(dot + 1));
}

// A script file: a .wgx file decoded, anything else read as text. Message 201 when it cannot be
// read.
std::optional<ustring> LoadScript(const ustring& name) {
  std::optional<ustring> text =
      LowerExtension(name) == u"wgx" ? DecodePackagedScript(name) : ReadScriptFile(name);
  if (!text && LowerExtension(name) != u"wgx")
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, name);
  return text;
}

int AppendUnit(Wgt& engine, ustring_view program, ustring sourceName) {
  ProgramUnit unit;
  unit.Statements = Prepare(program);
  unit.SourceName = std::move(sourceName);
  AnalyseBlocks(unit);
  engine.Context.Units.push_back(std::move(unit));
  const int number = static_cast<int>(engine.Context.Units.size() - 1);
  RegisterProcedures(engine.Context.Units.back(), number, engine.ProcedureTable);
  return number;
}

// Scripts that run scripts nest like procedure calls and share their limit.
class NestingGuard {
 public:
  explicit NestingGuard(Wgt& engine) : engine_(engine) { ++engine_.CallDepth; }
  ~NestingGuard() { --engine_.CallDepth; }
  bool TooDeep() const {
    if (engine_.CallDepth <= kMaxCallDepth) return false;
    ShowCatalogueError(ErrorId::ScriptsNestedTooDeep, kIconError, IntToText(kMaxCallDepth));
    engine_.StopRequested = true;
    return true;
  }

 private:
  Wgt& engine_;
};

void RunTextCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  NestingGuard guard(engine);
  if (guard.TooDeep()) return;
  std::vector<StatementRecord> statements = Prepare(EvaluateCopy(record.Object));
  const int32_t savedIndex = engine.CurrentIndex;
  const int32_t savedUnit = engine.CurrentUnit;
  RunTopLevel(engine, statements);
  engine.CurrentIndex = savedIndex;
  engine.CurrentUnit = savedUnit;
}

void RunScriptCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  NestingGuard guard(engine);
  if (guard.TooDeep()) return;
  ustring name = EvaluateCopy(record.Object);
  if (LowerExtension(name).empty() && FileNamePart(name).find(u'.') == ustring::npos) {
    name += u".wgt";
  }
  const std::optional<ustring> text = LoadScript(name);
  if (!text) return;
  // The running script's statements are set aside while the other script runs in unit 0; the
  // records keep their places, so the statement that called stays valid.
  const int32_t savedIndex = engine.CurrentIndex;
  ProgramUnit saved = std::move(engine.Context.Units[0]);
  engine.Run(*text, name, true);
  engine.Context.Units[0] = std::move(saved);
  AnalyseBlocks(engine.Context.Units[0]);
  // Procedures the other script defined point into statements that are gone now; calling them
  // would run the wrong lines, so only this script's own procedures of unit 0 stay.
  std::vector<ustring> stale;
  engine.ProcedureTable.ForEach([&](const xxCmdData& entry) {
    if (entry.Num == 0)
      stale.push_back(StartsWith(entry.Name, u"!") ? entry.Name.substr(1) : entry.Name);
    return false;
  });
  for (const ustring& key : stale) engine.ProcedureTable.Remove(key);
  RegisterProcedures(engine.Context.Units[0], 0, engine.ProcedureTable);
  engine.CurrentIndex = savedIndex;
}

void IncludeCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  const ustring name = EvaluateCopy(record.Object);
  const std::optional<ustring> text = LoadScript(name);
  if (!text) return;
  AppendUnit(engine, *text, FileNamePart(name));
}

void DeclareCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  std::vector<ustring> slots = {u"として"};
  BindExtraParticles(record, slots);
  ustring newName = slots[0];
  if (newName.empty()) {
    slots = {u"と"};
    BindExtraParticles(record, slots);
    newName = slots[0];
  }
  const ustring& object = record.Object;
  const xxCmdData* existing = engine.CommandTable.Find(newName);
  if (object.find(u'の') != ustring::npos) {
    if (existing) {
      ShowCatalogueError(ErrorId::BuiltInNameDeclared, kIconWarning);
      return;
    }
    // An external routine becomes a procedure that calls it and copies its arguments back.
    ustring parameters;
    if (const size_t open = newName.find(u'（'); open != ustring::npos) {
      parameters = StripEnclosing(ustring_view(newName).substr(open), u'（', u'）');
    }
    const ustring script = u"終了\r\n手順は　!" + newName + u"\r\n" + object + u"で、" +
                           parameters + u"を呼び出せ\r\n終わり";
    AppendUnit(engine, script, {});
    return;
  }
  if (existing && existing->FuncPnt) {
    ShowCatalogueError(ErrorId::BuiltInNameDeclared, kIconWarning);
    return;
  }
  const xxCmdData* found = nullptr;
  engine.CommandTable.ForEach([&](const xxCmdData& entry) {
    if (!entry.Name.empty() && object.find(entry.Name) != ustring::npos) {
      found = &entry;
      return true;
    }
    return false;
  });
  if (!found || !found->FuncPnt) return;
  xxCmdData alias = *found;
  engine.CommandTable.Remove(newName);
  engine.CommandTable.Add(newName, std::move(alias));
}

void UseCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  std::vector<ustring> slots = {u"として"};
  BindExtraParticles(record, slots);
  const ustring& kind = slots[0];
  const ustring className = EvaluateCopy(record.Object);
  if (const ustring* existing = engine.CollPlugin.Find(kind); existing && !existing->empty()) {
    ShowCatalogueError(ErrorId::PluginNameInUse, kIconInformation, kind);
    return;
  }
  engine.CollPlugin.Remove(kind);
  engine.CollPlugin.Add(kind, className);
}

const HandlerRow kRows[] = {
    {u"日本語処理", RunTextCommand}, {u"実行", RunScriptCommand}, {u"参照", IncludeCommand},
    {u"宣言", DeclareCommand},       {u"利用", UseCommand},
};

}  // namespace

const std::span<const HandlerRow> kNestedScriptCommandTable(kRows);

}  // namespace wagora
