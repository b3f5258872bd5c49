// The system commands. Each acts only on the bare word ウィンドウズ, compared as written, so that a
// text that happens to hold that word can never restart the machine.
#include "commands/system_commands.h"

#include "base/text.h"
#include "engine/api.h"
#include "platform/system_power.h"

namespace wagora {

namespace {

constexpr ustring_view kWindows = u"ウィンドウズ";

void (*endingAccepted)() = nullptr;

// Makes the request. A refusal by logind (no authorisation, no session, no system bus) is shown:
// a script that asked to restart and silently went on would leave its user guessing. Only once a
// request that ends this program was accepted does a packaged program remove the files it
// extracted; a refused one leaves the running program whole, and a suspended one goes on after
// waking up.
void Request(platform::SystemRequest request, ustring_view what) {
  const std::string failure = platform::MakeSystemRequest(request);
  if (failure.empty()) {
    const bool ends = request != platform::SystemRequest::kSuspend;
    if (ends && endingAccepted && !platform::SystemRequestsAreDry()) endingAccepted();
    return;
  }
  const ustring text = ReplaceAll(CatalogueText(ErrorId::SystemRequestRefused), u"%2", what);
  ShowErrorWithText(ErrorId::SystemRequestRefused, text, kIconError, FromUtf8(failure));
}

void RestartCommand(StatementRecord& record, RunContext&) {
  if (record.Object != kWindows || !ConfirmProtected(kProtectSystem)) return;
  Request(platform::SystemRequest::kRestart, u"再起動");
}

// The forced end asks the protection question whatever its argument is.
void ForcedEndCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectSystem) || record.Object != kWindows) return;
  Request(platform::SystemRequest::kForcedLogout, u"強制終了");
}

void LogOffCommand(StatementRecord& record, RunContext&) {
  if (record.Object != kWindows || !ConfirmProtected(kProtectSystem)) return;
  Request(platform::SystemRequest::kLogout, u"ログオフ");
}

void StandByCommand(StatementRecord& record, RunContext&) {
  if (record.Object != kWindows || !ConfirmProtected(kProtectSystem)) return;
  Request(platform::SystemRequest::kSuspend, u"スタンバイ");
}

const HandlerRow kRows[] = {
    {u"再起動", RestartCommand},
    {u"強制終了", ForcedEndCommand},
    {u"ログオフ", LogOffCommand},
    {u"スタンバイ", StandByCommand},
};

}  // namespace

void ShutDownCommand(StatementRecord& record, RunContext&) {
  if (record.Object != kWindows || !ConfirmProtected(kProtectSystem)) return;
  Request(platform::SystemRequest::kPowerOff, u"終了");
}

void SetEndingAcceptedHandler(void (*handler)()) {
  endingAccepted = handler;
}

const std::span<const HandlerRow> kSystemCommandTable(kRows);

}  // namespace wagora
