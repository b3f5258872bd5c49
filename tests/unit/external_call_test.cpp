// Structures in native memory, calls into a shared library with script variables, and 呼び出せ.
#include "engine/external_call.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/external_commands.h"
#include "platform/native_call.h"
#include "tests/unit/test_support.h"
#include "values/structures.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora::testing {
namespace {

const std::string kLibraryPath = WAGORA_TEST_NATIVE_LIBRARY;

using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Folder(const std::string& path) {
  return path.substr(0, path.rfind('/') + 1);
}

Bytes BytesOf(const StructureBlock& block) {
  return Bytes(block.Data(), block.Data() + block.Size());
}

template <typename T>
Bytes BytesOfValue(T value) {
  Bytes bytes(sizeof(value));
  std::memcpy(bytes.data(), &value, sizeof(value));
  return bytes;
}

class StructureTest : public EngineTest {
 protected:
  // A structure made by 辞書初期化 from a field list, then given values.
  ustring MakeStructure(const std::string& fields, const Entries& values = {}) {
    RunScript("構造を「" + fields + "」で辞書初期化");
    ustring text = ReadVariable(u"構造").value_or(ustring());
    for (const auto& [key, value] : values) text = DictionaryPut(text, U(key), U(value));
    return text;
  }

  static ustring FirstField(ustring_view structure) {
    return SplitCells(DictionaryGet(structure, u"__Keys"))[0];
  }

  static std::string Field(ustring_view structure, const std::string& key) {
    return ToUtf8(DictionaryGet(structure, U(key)));
  }
};

TEST_F(StructureTest, FieldsAreLaidOutByTheFirstCharacterOfTheirName) {
  struct Case {
    const char* fields;
    const char* value;  // of the first field
    Bytes bytes;
  } cases[] = {
      {"n=long", "258", {0x02, 0x01, 0x00, 0x00}},
      {"n=long", "-1", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"n=long", "2.5", {0x02, 0x00, 0x00, 0x00}},  // halves round to even
      {"n=long", "7個", {0x07, 0x00, 0x00, 0x00}},  // the leading number
      {"n=int", "-5", {0xFB, 0xFF}},
      {"n=6", "-2", {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},  // bytes past the fourth stay zero
      {"!f=single", "1.5", BytesOfValue(1.5f)},
      {"!f=double", "1.5", {0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0}},  // a float, then zero
      {"%d=double", "-0.1", BytesOfValue(-0.1)},
      {"$s=6", "ab", {'a', 'b', 0, 0, 0, 0}},
      {"$s=4", "abcdef", {'a', 'b', 'c', 0}},  // cut, and still terminated
      {"$s=4", "aあ", {'a', 0x82, 0xA0, 0}},
      {"$s=3", "aあ", {'a', 0, 0}},  // a double-byte character is never split
      {"$s=1", "abc", {0}},
      {"#b=3", "9,9,9", {0, 0, 0}},  // an output buffer: the value is not copied
      {"n=long,$s=2", "1", {1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " = " + c.value);
    const ustring structure = MakeStructure(c.fields);
    const auto block =
        StructureToMemory(DictionaryPut(structure, FirstField(structure), U(c.value)));
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(BytesOf(*block), c.bytes);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StructureTest, FieldsAreReadBackByKind) {
  struct Case {
    const char* fields;
    Bytes bytes;
    const char* value;  // of the first field
  } cases[] = {
      {"n=int", {0xFF, 0xFF}, "65535"},  // narrow fields read zero-extended
      {"n=long", {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
      {"n=6", {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF}, "1"},
      {"!f=single", BytesOfValue(1.1f), "1.1"},
      {"%d=double", BytesOfValue(0.1), "0.1"},
      {"$s=6", {'a', 'b', 0, 'c', 0, 0}, "ab c"},  // zeros become blanks, trailing blanks go
      {"$s=4", {0x93, 0xFA, 0x96, 0x7B}, "日本"},  // no terminator within the field
      {"#b=3", {1, 2, 255}, "1,2,255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ustring structure = MakeStructure(c.fields);
    auto block = StructureToMemory(structure);
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->Size(), c.bytes.size());
    std::memcpy(block->Data(), c.bytes.data(), c.bytes.size());
    MemoryToStructure(structure, *block);
    EXPECT_EQ(DictionaryGet(structure, FirstField(structure)), U(c.value));
  }
}

TEST_F(StructureTest, RoundTripKeepsValuesAndLayout) {
  ustring structure = MakeStructure("n=long,s=int,!f=single,%d=double,$t=8,#b=2,x=long",
                                    {{"n", "-7"},
                                     {"s", "300"},
                                     {"!f", "0.75"},
                                     {"%d", "3.14159265358979"},
                                     {"$t", "テキストです"},
                                     {"#b", "5,6"},
                                     {"x", ""}});
  const ustring layout = DictionaryGet(structure, u"__Keys") + DictionaryGet(structure, u"__Size");
  const auto block = StructureToMemory(structure);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->Size(), 4u + 2 + 4 + 8 + 8 + 2 + 4);
  MemoryToStructure(structure, *block);
  const Entries expected = {
      {"n", "-7"},      {"s", "300"},  {"!f", "0.75"}, {"%d", "3.14159265358979"},
      {"$t", "テキス"}, {"#b", "0,0"}, {"x", "0"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(Field(structure, key), value) << key;
  EXPECT_EQ(DictionaryGet(structure, u"__Keys") + DictionaryGet(structure, u"__Size"), layout);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StructureTest, NestedStructureHasABlockOfItsOwn) {
  const ustring inner = MakeStructure("c=long,$l=12", {{"c", "3"}, {"$l", "old"}});
  ustring outer = MakeStructure("%p=double,@in=8,n=long", {{"%p", "1"}, {"n", "2"}});
  outer = DictionaryPut(outer, u"@in", inner);
  auto block = StructureToMemory(outer);
  ASSERT_TRUE(block.has_value());
  ASSERT_EQ(block->Size(), 20u);
  const StructureBlock::Field& field = block->Fields()[1];
  ASSERT_NE(field.nested, nullptr);
  uintptr_t address = 0;
  std::memcpy(&address, block->Data() + 8, sizeof(address));
  EXPECT_EQ(address, reinterpret_cast<uintptr_t>(field.nested->Data()));

  // What the routine writes through the address comes back; an address it wrote over the field is
  // not followed.
  uint8_t* nested = const_cast<uint8_t*>(field.nested->Data());
  nested[0] = 42;
  std::memcpy(nested + 4, "new", 4);
  const uintptr_t foreign = 0x10;
  std::memcpy(block->Data() + 8, &foreign, sizeof(foreign));
  MemoryToStructure(outer, *block);
  const ustring back = DictionaryGet(outer, u"@in");
  EXPECT_EQ(Field(back, "c"), "42");
  EXPECT_EQ(Field(back, "$l"), "new");
  EXPECT_EQ(Field(outer, "%p"), "1");
  EXPECT_EQ(Field(outer, "n"), "2");
}

TEST_F(StructureTest, UnsafeLayoutsAreRefusedWithAMessage) {
  const std::string notStructure =
      "この辞書は、構造体として利用できません。\r\n「辞書初期化」命令を使って辞書を初期化してくださ"
      "い。";
  const std::string badSize = "構造体の大きさが正しくありません。";
  struct Case {
    const char* name;
    const char* fields;  // for 辞書初期化; nullptr: `text` is the whole structure text
    const char* text;
    Entries values;
    std::string message;
    int number;
  } cases[] = {
      {"plain dictionary", nullptr, "色=赤", {}, notStructure, 90},
      {"empty text", nullptr, "", {}, notStructure, 90},
      {"sizes short of total", "n=long", "", {{"__Total", "10"}}, badSize, 90},
      {"sizes beyond total", "n=long,m=long", "", {{"__Total", "4"}}, badSize, 90},
      {"negative size", "n=long", "", {{"__Size", "-4"}, {"__Total", "-4"}}, badSize, 90},
      {"negative field", "n=long,m=long", "", {{"__Size", "-4,12"}}, badSize, 90},
      {"huge size", "$s=99999999999", "", {}, badSize, 90},
      {"fraction of a byte", "n=long", "", {{"__Size", "3.5"}, {"__Total", "3.5"}}, badSize, 90},
      {"more names than sizes", "n=long", "", {{"__Keys", "n,m"}}, badSize, 90},
      {"address in four bytes",
       "@p=long",
       "",
       {},
       "構造体の項目「@p」にはアドレスが入りません。",
       90},
      {"float in two bytes",
       "!f=2",
       "",
       {},
       "構造体の項目「!f」は4バイト以上で宣言してください。",
       90},
      {"double in four bytes", "%d=single", "", {}, "構造体の項目「%d」は8バイト以上", 90},
      {"integer beyond 32 bits",
       "n=long",
       "",
       {{"n", "3000000000"}},
       "数字が範囲を越えているか",
       31},
      {"nested not a structure", "@p=8", "", {{"@p", "x=1"}}, notStructure, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ustring structure = c.fields ? MakeStructure(c.fields) : U(c.text);
    for (const auto& [key, value] : c.values) {
      structure = DictionaryPut(structure, U(key), U(value));
    }
    ui.boxes.clear();
    EXPECT_FALSE(StructureToMemory(structure).has_value());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].starts_with(c.message)) << ui.boxes[0];
    EXPECT_EQ(engine.ErrorInfo.Number, c.number);
  }
}

class ExternalCallTest : public EngineTest {
 protected:
  void SetUp() override {
    library = platform::NativeLibrary::Load(U(kLibraryPath));
    ASSERT_NE(library, nullptr);
  }

  platform::NativeRoutine Routine(const char* name) {
    const platform::NativeRoutine routine = library->Find(name);
    EXPECT_NE(routine, nullptr) << name;
    return routine;
  }

  void Set(const Entries& variables) {
    for (const auto& [name, value] : variables)
      engine.GlobalVariables.Obtain(U(name)).Set(U(value));
  }

  std::string Get(const std::string& name) { return ToUtf8(ReadVariable(U(name)).value_or(u"")); }

  std::unique_ptr<platform::NativeLibrary> library;
};

TEST_F(ExternalCallTest, ArgumentsTravelByKindAndComeBack) {
  struct Case {
    const char* routine;
    Entries before;
    const char* arguments;
    int32_t result;
    Entries after;
  } cases[] = {
      {"AddTo", {{"*n", "40"}, {"a", "2"}}, "*n,a", 42, {{"*n", "42"}, {"a", "2"}}},
      // A number passed by value comes back as the integer that was passed.
      {"AddTo", {{"*n", "1"}, {"k", "5.7"}}, "*n、k", 7, {{"*n", "7"}, {"k", "6"}}},
      {"AddTo", {{"*n", "2.5"}, {"k", "-1"}}, " *n ， k ", 1, {{"*n", "1"}, {"k", "-1"}}},
      {"Uppercase", {{"t", "「abcあ」"}}, "t", 5, {{"t", "ABCあ"}}},
      {"FillText", {{"t", "xxxxxxxxxx"}, {"size", "11"}}, "t,size", 4, {{"t", "日本"}}},
      {"FillBytes", {{"#b", "0,0,0,0"}, {"c", "4"}}, "#b,c", 4, {{"#b", "1,4,7,10"}}},
      {"FillBytes", {{"#b", "0、0"}, {"c", "2"}}, "#b,c", 2, {{"#b", "1,4"}}},
      // The last two of eight arguments travel on the stack.
      {"Eight",
       {{"a", "1"},
        {"*b", "0"},
        {"c", "xyz"},
        {"d", "2"},
        {"#e", "5"},
        {"f", "3"},
        {"g", "4"},
        {"h", "6"}},
       "a,*b,c,d,#e,f,g,h",
       6503,
       {{"*b", "10"}, {"c", "xyz"}, {"#e", "5"}, {"h", "6"}}},
      {"Answer", {}, "", -123456, {}},
      // Written back from the last argument to the first: the first use wins.
      {"AddToBoth", {{"*n", "0"}}, "*n,*n", 0, {{"*n", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + "(" + c.arguments + ")");
    Set(c.before);
    EXPECT_EQ(CallExternal(Routine(c.routine), U(c.arguments)), c.result);
    for (const auto& [name, value] : c.after) EXPECT_EQ(Get(name), value) << name;
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ExternalCallTest, StructureArgumentIsFilledAndReadBack) {
  RunScript("内を「count=long,$label=12」で辞書初期化");
  const ustring inner = ReadVariable(u"内").value_or(u"");
  RunScript(
      "@recを「%precise=double,@inner=8,number=long,!ratio=single,small=int,$name=14」"
      "で辞書初期化");
  ustring record = ReadVariable(u"@rec").value_or(u"");
  ASSERT_EQ(ToUtf8(DictionaryGet(record, u"__Total")), "40");
  const Entries values = {{"%precise", "1.25"},
                          {"number", "5"},
                          {"!ratio", "0.5"},
                          {"small", "1"},
                          {"$name", "Record"}};
  for (const auto& [key, value] : values) record = DictionaryPut(record, U(key), U(value));
  record = DictionaryPut(record, u"@inner",
                         DictionaryPut(DictionaryPut(inner, u"count", u"3"), u"$label", u"old"));
  Set({{"@rec", ToUtf8(record)}});

  EXPECT_EQ(CallExternal(Routine("FillRecord"), u"@rec"), 6);  // the length of the name it got
  const ustring after = ReadVariable(u"@rec").value_or(u"");
  const Entries expected = {{"%precise", "2.5"},
                            {"number", "105"},
                            {"!ratio", "0.75"},
                            {"small", "65534"},
                            {"$name", "Filled"}};
  for (const auto& [key, value] : expected) {
    EXPECT_EQ(ToUtf8(DictionaryGet(after, U(key))), value) << key;
  }
  const ustring innerAfter = DictionaryGet(after, u"@inner");
  EXPECT_EQ(ToUtf8(DictionaryGet(innerAfter, u"count")), "30");
  EXPECT_EQ(ToUtf8(DictionaryGet(innerAfter, u"$label")), "inner");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ExternalCallTest, NoCallWhenAnArgumentCannotBePassed) {
  struct Case {
    const char* arguments;
    Entries variables;
    std::string message;
    int number;
  } cases[] = {
      {"*n,missing", {}, "命令に必要な情報（助詞・引数）が不足しています。", 35},
      {"*n,,*n", {}, "命令に必要な情報（助詞・引数）が不足しています。", 35},
      {"*n,*big", {{"*big", "3000000000"}}, "数字が範囲を越えているか", 31},
      {"*n,big", {{"big", "-3000000000"}}, "数字が範囲を越えているか", 31},
      {"*n,@s", {{"@s", "色=赤"}}, "この辞書は、構造体として利用できません。", 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Set({{"*n", "0"}});
    Set(c.variables);
    ui.boxes.clear();
    EXPECT_EQ(CallExternal(Routine("AddToBoth"), U(c.arguments)), 0);
    EXPECT_EQ(Get("*n"), "0");  // the routine would have changed it
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].starts_with(c.message)) << ui.boxes[0];
    EXPECT_EQ(engine.ErrorInfo.Number, c.number);
  }
}

TEST_F(ExternalCallTest, FailedCallShowsMessage604AndStillWritesBack) {
  Set({{"k", "5.7"}});
  EXPECT_EQ(CallExternal(nullptr, u"k"), 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].starts_with("DLLの呼び出しがうまくできませんでした。"));
  EXPECT_EQ(Get("k"), "6");
}

TEST(ExternalLibraryTest, NamesAreTriedAsGivenThenAsLibNameSoThenWithSo) {
  const std::string folder = Folder(kLibraryPath);
  struct Case {
    std::string name;
    bool found;
  } cases[] = {
      {kLibraryPath, true},
      {folder + "wagora_testlib", true},      // lib<name>.so
      {folder + "libwagora_testlib", true},   // <name>.so
      {folder + "wagora_testlib.so", false},  // not found in any of the three forms
      {folder + "no_such_library", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto library = platform::NativeLibrary::Load(U(c.name));
    EXPECT_EQ(library != nullptr, c.found);
    if (library) {
      EXPECT_NE(library->Find("Answer"), nullptr);
      EXPECT_EQ(library->Find("NoSuchRoutine"), nullptr);
      EXPECT_EQ(library->Find(""), nullptr);
    }
  }
}

class ExternalCommandTest : public EngineTest {
 protected:
  ExternalCommandTest() {
    // 呼び出せ is served by its own family; installed here so the test does not depend on the
    // family list.
    engine.CommandTable.Find(u"呼び出せ")->FuncPnt = kExternalCommandTable[0].handler;
  }
};

TEST_F(ExternalCommandTest, CallsARoutineAndKeepsItsResult) {
  struct Case {
    std::string script;
    std::vector<std::string> boxes;
    std::string lastResult;
  } cases[] = {
      {kLibraryPath + "のAnswerで呼び出せ", {}, "-123456"},
      {Folder(kLibraryPath) + "wagora_testlibのAnswerで呼び出せ", {}, "-123456"},
      {"tは、「abc」\ntを" + kLibraryPath + "のUppercaseで呼び出せ\ntを表示", {"ABC"}, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ui.boxes.clear();
    RunScript(c.script);
    EXPECT_EQ(ui.boxes, c.boxes);
    EXPECT_EQ(ToUtf8(engine.LastResult.Value()), c.lastResult);
  }
}

TEST_F(ExternalCommandTest, MissingLibraryRoutineOrArgumentIsReported) {
  struct Case {
    std::string script;
    std::string message;  // its beginning; the location follows
    int number;
  } cases[] = {
      {"no_such_libraryのAnswerで呼び出せ", "DLLファイル　no_such_libraryが見つかりません。", 601},
      {kLibraryPath + "のNoSuchRoutineで呼び出せ", "DLL関数　NoSuchRoutineが見つかりません。", 602},
      {kLibraryPath + "で呼び出せ", "DLL関数　が見つかりません。", 602},
      {"nothingを" + kLibraryPath + "のAnswerで呼び出せ",
       "命令に必要な情報（助詞・引数）が不足しています。", 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ui.boxes.clear();
    // The run goes on after the message.
    RunScript(c.script + "\n「next」を表示");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[0].starts_with(c.message)) << ui.boxes[0];
    EXPECT_EQ(engine.ErrorInfo.Number, c.number);
    EXPECT_EQ(ui.boxes[1], "next");
  }
}

}  // namespace
}  // namespace wagora::testing
