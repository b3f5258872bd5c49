// The function ＨＴＴＰでダウンロード: a web page fetched or posted to, decoded by its character
// set.
#include "commands/http.h"
#include "commands/http_transfer.h"
#include "encoding/cp932.h"
#include "encoding/japanese.h"
#include "engine/api.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// A page becomes a text of at most a few hundred megabytes (a byte list takes four characters a
// byte), so the function keeps fewer bytes than a download into a file may.
constexpr size_t kMaxPageBytes = size_t{64} << 20;

enum class PageDecoding { kCodePage, kEuc, kJis, kUtf8, kByteList };

// The character set a page names: the charset of its content-type meta tag (or of a meta charset
// attribute), or any mention in the page when it names none.
PageDecoding DetectDecoding(std::string_view bytes) {
  const ustring page = FoldCase(DecodeCp932(bytes));
  static constexpr ustring_view kMarker = u"<meta http-equiv=\"content-type\" content=";
  ustring_view section = page;
  if (const size_t marker = FindNextOutside(page, kMarker); marker != 0) {
    const size_t start = marker - 1 + kMarker.size();
    if (const size_t close = FindNextOutside(page, u">", start); close != 0) {
      section = ustring_view(page).substr(start, close - 1 - start);
    }
  }
  static constexpr ustring_view kCharset = u"charset=";
  if (const size_t charset = FindNextOutside(section, kCharset); charset != 0) {
    size_t start = charset - 1 + kCharset.size();
    // The attribute form <meta charset="..."> puts a quote before the name as well.
    if (start < section.size() && section[start] == u'"') ++start;
    if (const size_t quote = FindNextOutside(section, u"\"", start); quote != 0) {
      section = section.substr(start, quote - 1 - start);
    }
  }
  if (section.find(u"euc-jp") != ustring_view::npos) return PageDecoding::kEuc;
  if (section.find(u"iso-2022-jp") != ustring_view::npos) return PageDecoding::kJis;
  // A page that says it is UTF-8 and is well-formed UTF-8 is read as such: read by the code page
  // it would be nothing but garbled characters. A Shift-JIS page that merely mentions UTF-8 is
  // almost never well-formed UTF-8, so it stays with the code page.
  if (section.find(u"utf-8") != ustring_view::npos && IsValidUtf8(bytes)) {
    return PageDecoding::kUtf8;
  }
  return PageDecoding::kCodePage;
}

PageDecoding DecodingOf(ustring_view word) {
  const ustring key = platform::ToUpperCase(platform::ToHalfWidth(word));
  if (key == u"EUC") return PageDecoding::kEuc;
  if (key == u"JIS") return PageDecoding::kJis;
  if (key == u"UTF8") return PageDecoding::kUtf8;
  if (key == u"BINARY" || key == u"ﾊﾞｲﾅﾘ") return PageDecoding::kByteList;
  return PageDecoding::kCodePage;  // "SJIS" and every other word
}

void HttpDownloadFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring url = args.Text(0);
  const ustring encoding = args.Text(1);
  const ustring post = args.Text(2);
  const BusyPointer busy;
  const std::string bytes =
      post.empty() ? HttpFetch(url, kMaxPageBytes) : HttpPost(url, post, kMaxPageBytes);
  if (bytes.empty()) return;
  const PageDecoding decoding = encoding.empty() ? DetectDecoding(bytes) : DecodingOf(encoding);
  switch (decoding) {
    case PageDecoding::kEuc:
      result = DecodeEuc(bytes);
      break;
    case PageDecoding::kJis:
      result = DecodeJis(bytes);
      break;
    case PageDecoding::kUtf8:
      result = DecodeUtf8(bytes);
      break;
    case PageDecoding::kByteList:
      result = BytesToByteList(bytes);
      break;
    case PageDecoding::kCodePage:
      result = DecodeCp932(bytes);
      break;
  }
}

const FunctionRow kRows[] = {
    {u"ＨＴＴＰでダウンロード", HttpDownloadFunction},
};

}  // namespace

const std::span<const FunctionRow> kHttpFunctionTable(kRows);

}  // namespace wagora
