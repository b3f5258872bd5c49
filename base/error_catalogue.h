// The error catalogue: every message the runtime reports, by name, with the number it shows.
#pragma once

#include <cstddef>
#include <string_view>

namespace wagora {

// Messages whose texts are lines of the message table 106 (resources/106.txt), each shown under
// its own table number. Every number of the table has exactly one name here.
// clang-format off
#define WAGORA_TABLE_MESSAGES(M)        \
  M(UnknownCommand, 1)                  \
  M(IfSyntax, 2)                        \
  M(UnreadableCondition, 3)             \
  M(InvalidFunctionNumber, 4)           \
  M(NegativeNumber, 5)                  \
  M(UnknownFunctionOrArray, 6)          \
  M(MissingSpace, 7)                    \
  M(InvalidNumber, 8)                   \
  M(NoSuchRow, 9)                       \
  M(NoSuchColumn, 10)                   \
  M(NumberTooLarge, 11)                 \
  M(AssignToCommand, 12)                \
  M(MissingSeparators, 21)              \
  M(MissingCornerBrackets, 22)          \
  M(MissingClosingParenthesis, 23)      \
  M(MissingIfEnd, 24)                   \
  M(MissingDictionaryVariable, 25)      \
  M(RegistryWriteFailed, 26)            \
  M(ReadingServiceMissing, 27)          \
  M(PatternsUnavailable, 28)            \
  M(LabelNotFound, 29)                  \
  M(RegistryDeleteFailed, 30)           \
  M(NumberOutOfRange, 31)               \
  M(InvalidKey, 32)                     \
  M(AssignToFunction, 33)               \
  M(MissingFunctionArguments, 34)       \
  M(MissingCommandArguments, 35)        \
  M(InvalidCommandNumber, 36)           \
  M(NegativeArrayIndex, 37)             \
  M(InvalidPattern, 38)                 \
  M(SettingsFileWriteFailed, 39)        \
  M(NotSpecified, 40)                   \
  M(NotSpecifiedCorrectly, 41)          \
  M(MissingBranchEnd, 42)               \
  M(UnknownCause, 999)                  \
  M(InvalidObjectToDelete, 101)         \
  M(UnknownSettingItem, 102)            \
  M(CannotCreateObject, 103)            \
  M(ObjectNotFound, 104)                \
  M(MissingObject, 105)                 \
  M(NotSelectable, 106)                 \
  M(MissingPanelNumber, 107)            \
  M(NoSuchItem, 108)                    \
  M(FileNotFound, 201)                  \
  M(InvalidOrReadOnlyFolder, 202)       \
  M(CannotSave, 203)                    \
  M(FileNotFoundQuoteHint, 204)         \
  M(UnsupportedArchiveFormat, 205)      \
  M(UnknownArchiveFormat, 206)          \
  M(CompressionFailed, 207)             \
  M(ExtractionFailed, 208)              \
  M(NotAnApplication, 209)              \
  M(CannotOpen, 210)                    \
  M(InvalidFolderName, 211)             \
  M(ShortcutFailed, 212)                \
  M(PrintFailed, 301)                   \
  M(ObjectCannotPrint, 302)             \
  M(InvalidPrinterNumber, 303)          \
  M(Mp3LibraryMissing, 401)             \
  M(Mp3PlaybackFailed, 402)             \
  M(Mp3SettingFailed, 403)              \
  M(MediaControlFailed, 499)            \
  M(MissingSaveTarget, 501)             \
  M(PngReadFailed, 502)                 \
  M(LibraryNotFound, 601)               \
  M(RoutineNotFound, 602)               \
  M(PluginUnavailable, 603)             \
  M(ExternalCallFailed, 604)            \
  M(BuiltInNameDeclared, 605)           \
  M(PluginNotFound, 606)                \
  M(NotAPlugin, 607)                    \
  M(PluginNotAControl, 608)             \
  M(FtpConnectFailed, 701)              \
  M(FtpUploadFailed, 702)               \
  M(DownloadFailed, 703)                \
  M(ProtectedCommand, 99)
// clang-format on

// Numbers that several messages of the runtime's own are shown under, on purpose: they are the
// only numbers two entries may share.
inline constexpr int kUnnumbered = 0;         // shown as エラー番号0
inline constexpr int kRuntimeMessage = 90;    // a message of the runtime's own
inline constexpr int kKeepsLastNumber = -1;   // shown under the number of the error before it
inline constexpr int kStructureMessage = 91;  // a block or a pronoun used out of its order
inline constexpr int kSharedNumbers[] = {kUnnumbered, kRuntimeMessage, kKeepsLastNumber,
                                         kStructureMessage};

// Messages of the runtime's own, which the message table does not hold: their texts live here,
// in the table's notation ("\n" for a line break, %1 for the detail; %2 is filled in by the caller
// before showing). Their numbers are never numbers of the message table.
// clang-format off
#define WAGORA_OWN_MESSAGES(M)                                                                     \
  M(LoopSyntax, kStructureMessage,                                                                 \
    u"「もし」または「繰り返せ」の文法が正しくありません。")                                       \
  M(CallsTooDeep, kUnnumbered,                                                                     \
    u"手順の呼び出しが深すぎます（%1段）。\\n"                                                     \
    u"手順が終わらずに自分自身を呼び続けていないか確認してください。")                             \
  M(ScriptsNestedTooDeep, kUnnumbered, u"スクリプトの入れ子が深すぎます（%1段）。")                \
  M(NestingTooDeep, kUnnumbered,                                                                   \
    u"処理の入れ子が深すぎます。\\n"                                                               \
    u"もし・繰り返し・分岐や手順の呼び出し、式の括弧が"                                            \
    u"深く重なりすぎていないか確認してください。")                                                 \
  M(ExpressionTooDeep, kUnnumbered,                                                                \
    u"式の入れ子が深すぎます（%1段）。\\n"                                                         \
    u"括弧や関数の呼び出しの重なりを減らしてください。")                                           \
  M(ClosingParenthesesMissing, kUnnumbered, u"）が%1ヶ所不足しています")                           \
  M(OpeningParenthesesMissing, kUnnumbered, u"（が%1ヶ所不足しています")                           \
  M(ProtectionSettingCorrupt, kUnnumbered, u"保護機能の設定が壊れています。")                      \
  M(SystemKeyProtected, kUnnumbered,                                                               \
    u"このキーはシステムに影響を及ぼすため削除できません。\\n%1")                                  \
  M(TooManyDigits, kRuntimeMessage,                                                                \
    u"有効桁数をオーバーしています。\\n整数のみ指定可能な場合は10桁、小数は15桁まで有効です")      \
  M(InvalidByteList, kRuntimeMessage,                                                              \
    u"バイナリ配列が正しくありません。\\nバイナリ配列は10進数で指定してください。")                \
  M(UnknownSaveEncoding, kRuntimeMessage,                                                          \
    u"「%1」という文字コードでは保存できません。\\n"                                               \
    u"EUC、JIS、UTF8、バイナリのどれかを指定してください。")                                       \
  M(MissingSettingsFileParts, kRuntimeMessage, u"設定に必要な情報が不足しています。")              \
  M(InvalidAddress, kRuntimeMessage, u"アドレスの指定が正しくありません。")                        \
  M(ChannelNotEnabled, kRuntimeMessage, u"Wagoraプログラム間通信が有効ではありません。")           \
  M(SystemRequestRefused, kRuntimeMessage, u"ウィンドウズを%2できませんでした。\\n%1")             \
  M(NotAStructure, kRuntimeMessage,                                                                \
    u"この辞書は、構造体として利用できません。\\n"                                                 \
    u"「辞書初期化」命令を使って辞書を初期化してください。")                                       \
  M(BadStructureSize, kRuntimeMessage,                                                             \
    u"構造体の大きさが正しくありません。\\n"                                                       \
    u"項目の大きさの合計が全体の大きさと合わないか、大きさが負か大きすぎます。\\n%1")              \
  M(AddressFieldTooSmall, kRuntimeMessage,                                                         \
    u"構造体の項目「%1」にはアドレスが入りません。\\n"                                             \
    u"「@」で始まる項目は8バイトで宣言してください。")                                             \
  M(StructureFieldTooSmall, kRuntimeMessage,                                                       \
    u"構造体の項目「%1」は%2バイト以上で宣言してください。")                                       \
  M(FunctionFormWithoutArguments, kKeepsLastNumber,                                                \
    u"オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\n"                           \
    u"オリジナル関数に情報を指定したい場合は、"                                                    \
    u"手順名の後に（ ）を使って必要な情報を指定してください。")                                    \
  M(TimerIntervalTooLong, kRuntimeMessage, u"タイマーの間隔は、１分以下です。")                     \
  M(TimerIntervalInvalid, kRuntimeMessage, u"間隔の値が正しくありません。")                        \
  M(PluginNameInUse, kKeepsLastNumber, u"すでに同じ名前が利用されています。\\n%1")                 \
  M(ImmediatelyWrittenWithNi, kKeepsLastNumber, u"「すぐに%1」を「すぐ%1」へ変更してください。")   \
  M(MissingAttribute, kKeepsLastNumber, u"取得したい属性を指定して下さい")                        \
  M(AboutNotUsed, kStructureMessage, u"「～について」が使われていません。")                    \
  M(TextTooLong, kRuntimeMessage, u"64KB以上の内容は代入できません")                            \
  M(PropertyNotForObject, kRuntimeMessage,                                                         \
    u"このオブジェクトでは、対応していない設定項目です。\\n%1")                                     \
  M(WrongScale, kKeepsLastNumber, u"正しくない音階が入力されています。\\n%1")                      \
  M(ChordCloseMissing, kKeepsLastNumber, u"）がありません。\\n%1")                                 \
  M(GroupCloseMissing, kKeepsLastNumber, u"｝がありません。\\n%1")                                 \
  M(MelodyFileKind, kRuntimeMessage,                                                               \
    u"演奏を書き出せるのは、MIDIファイル（.mid）とWAVEファイル（.wav）です。\\n%1")             \
  M(MenuItemMissing, kRuntimeMessage, u"メニューの項目を指定してください。")                      \
  M(MenuProcedureWithoutWindow, kRuntimeMessage,                                                   \
    u"メニューの手順には、必ずウィンドウ名をつけてください。\\n例:%1")
// clang-format on

// The name of one message.
enum class ErrorId {
#define WAGORA_ERROR_NAME(name, ...) name,
  WAGORA_TABLE_MESSAGES(WAGORA_ERROR_NAME) WAGORA_OWN_MESSAGES(WAGORA_ERROR_NAME)
#undef WAGORA_ERROR_NAME
};

// One message: its name, the number it is shown under, and its text when the message table does
// not hold it (empty for the table's messages).
struct ErrorEntry {
  ErrorId id;
  std::string_view name;
  int number;
  std::u16string_view ownText;
};

inline constexpr ErrorEntry kErrorCatalogue[] = {
#define WAGORA_TABLE_ENTRY(name, number) {ErrorId::name, #name, number, {}},
#define WAGORA_OWN_ENTRY(name, number, text) {ErrorId::name, #name, number, text},
    WAGORA_TABLE_MESSAGES(WAGORA_TABLE_ENTRY) WAGORA_OWN_MESSAGES(WAGORA_OWN_ENTRY)
#undef WAGORA_TABLE_ENTRY
#undef WAGORA_OWN_ENTRY
};

// The entry of a name: the catalogue lists the entries in the order of the names.
constexpr const ErrorEntry& CatalogueEntry(ErrorId id) {
  return kErrorCatalogue[static_cast<std::size_t>(id)];
}

}  // namespace wagora
