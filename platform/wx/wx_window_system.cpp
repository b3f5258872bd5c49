// The wx backend's start-up, event pump and tear-down, and the factory that builds it.
#include "platform/wx/wx_window_system.h"

#include <langinfo.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_boxes.h"
#include "platform/wx/wx_common_dialogs.h"
#include "platform/wx/wx_compact_style.h"
#include "platform/wx/wx_desktop.h"
#include "platform/wx/wx_dialogs.h"
#include "platform/wx/wx_menus.h"
#include "platform/wx/wx_rich_text.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

namespace wagora::platform {
namespace {

// A pump returns even when handlers keep queueing new work (an idle handler asking for
// more, a timer due again at once); what is left waits for the next pump.
constexpr int kMaxDispatchesPerPump = 10000;
// The least time between two pumps' idle times; shorter than a wait's poll interval, so that
// every pass of a wait still gives it.
constexpr std::chrono::milliseconds kIdleInterval{8};
// After a pump, the script runs for this many times as long as the pump took before the next one
// dispatches, but never longer than the gap below.
constexpr int kPumpBackOff = 8;
constexpr std::chrono::milliseconds kMaxPumpGap{250};

// The wxApp of the runtime. wx never runs its own main loop: the engine drives the
// program and asks for pending events to be delivered between statements.
class WagoraApp : public wxApp {
 public:
  // wx's default would parse the command line, which belongs to wagoto and the script.
  bool OnInit() override {
    // There is no main loop to leave: the script decides when the program ends.
    SetExitOnFrameDelete(false);
    // wx labels the buttons of its dialogs itself; its catalogue, when installed, puts
    // them in the user's language like the rest of GTK.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    UseCompactIndicators();
    UseDefaultControlFont();
    // The runtime keeps its controls' state itself and handles no update-UI event; wx would
    // otherwise send one to every control of every window at each idle time.
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    return true;
  }
};

// wx's default handler pops a dialog and may stop the program; a runtime that scripts
// drive keeps going and leaves the report for whoever reads standard error.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  std::fprintf(stderr, "wagoto: wx assertion \"%s\" failed in %s (%s:%d)%s%s\n",
               static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(func.utf8_str()),
               static_cast<const char*>(file.utf8_str()), line, msg.empty() ? "" : ": ",
               static_cast<const char*>(msg.utf8_str()));
}

// Takes the user's locale so that GTK's own buttons and dialogs speak the user's language,
// but keeps a UTF-8 character type (wx and GLib misread file names and text in the plain
// C locale) and the C numeric format (the runtime's number texts never use a decimal comma).
void AdoptLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "utf8") != 0)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  std::setlocale(LC_NUMERIC, "C");
}

// wx keeps one application per process.
bool gRunning = false;

class WxWindowSystem : public WindowSystem {
 public:
  explicit WxWindowSystem(wxEventLoopBase* loop) : loop_(loop) {
    wxEventLoopBase::SetActive(loop_);
    widgets_ = std::make_unique<WxWidgets>();
    dialogs_ = std::make_unique<WxCommonDialogs>(*widgets_, [this] { PumpEvents(); });
    menus_ = std::make_unique<WxMenus>(*widgets_, scripted_);
    tray_ = MakeWxTray();
    richText_ = MakeWxRichText(*widgets_);
  }

  ~WxWindowSystem() override {
    // Deleting the native controls one by one took a tenth of a run that made a thousand
    // buttons; at the end of the process the display server removes the windows with the
    // connection, and nothing the script made is kept in them.
    if (endWithProcess_) {
      static_cast<void>(dialogs_.release());
      static_cast<void>(widgets_.release());
      return;
    }
    // No event is delivered here: the engine that would run the procedures is gone.
    // wxEntryCleanup destroys the windows that are left.
    dialogs_.reset();
    richText_.reset();
    tray_.reset();
    menus_.reset();
    widgets_.reset();
    wxEventLoopBase::SetActive(nullptr);
    delete loop_;
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
    gRunning = false;
  }

  // A box runs a loop of its own that paints the windows behind it, and the desktop reads their
  // titles: both see the captions the script has written, which a pump may not have given yet.
  int MessageBox(ustring_view text, ustring_view caption, int style) override {
    widgets_->ApplyPending();
    return ShowWxMessageBox(text, caption, style, console_.get());
  }

  ustring InputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText) override {
    widgets_->ApplyPending();
    return ShowWxInputBox(prompt, caption, defaultText, console_.get());
  }

  DialogOutcome OpenFileDialog(ustring_view title, ustring_view filter, ustring_view initialFolder,
                               ustring& fileName) override {
    // At the console a path is asked for by the input box the caller falls back to.
    if (console_) return DialogOutcome::kFailed;
    FileDialogRequest request;
    request.title = ustring(title);
    request.filter = ustring(filter);
    request.folder = ustring(initialFolder);
    request.mustExist = true;
    std::vector<ustring> paths;
    const DialogOutcome outcome = dialogs_->ChooseFiles(request, paths);
    if (outcome == DialogOutcome::kChosen) fileName = paths.front();
    return outcome;
  }

  void AnswerBoxesAtConsole() override {
    console_ = std::make_unique<ConsoleBoxes>(stdin, stdout);
    dialogs_->AnswerAtConsole(*console_);
    scripted_ = true;
  }

  CommonDialogs& Dialogs() override { return *dialogs_; }
  void EndWithProcess() override { endWithProcess_ = true; }

  void PumpEvents() override {
    // A pump that painted a window full of controls may have taken far longer than the script's
    // statements between two pumps; the next one waits a multiple of that time, so that a script
    // busy changing many controls spends most of its time running rather than repainting them.
    // The wait is short whenever there was little to do, so input and timers keep their pace.
    const auto start = std::chrono::steady_clock::now();
    if (start < nextPump_) return;
    // A modal dialog runs a loop of its own; when the pump is reached from a handler
    // running inside it, that loop stays the one that dispatches.
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (!active) {
      wxEventLoopBase::SetActive(loop_);
      active = loop_;
    }
    const bool idleDue = wxTheApp && start - lastIdle_ >= kIdleInterval;
    // The toolkit paints and handles input only in what this pump dispatches. Captions and
    // fonts written since the last pump reach the native widgets just before it does, and no
    // sooner: a script that writes a caption many times between two paints costs one change.
    if (idleDue || active->Pending() || (wxTheApp && wxTheApp->HasPendingEvents())) {
      widgets_->ApplyPending();
    }
    for (int i = 0; i < kMaxDispatchesPerPump && active->Pending(); ++i) {
      if (!active->Dispatch()) break;
    }
    if (wxTheApp) {
      // Events posted with QueueEvent or CallAfter.
      wxTheApp->ProcessPendingEvents();
      // Idle time (windows whose deletion waits for it, the tab order of new controls) visits
      // every window, and a loop of the script pumps at every turn: a loop that makes a thousand
      // buttons would visit a million. Like a toolkit's own loop, which goes idle only now and
      // then while busy, the pump gives idle time at most once an interval.
      if (idleDue) {
        lastIdle_ = start;
        active->ProcessIdle();
      }
    }
    const auto end = std::chrono::steady_clock::now();
    nextPump_ = end + std::min<std::chrono::steady_clock::duration>((end - start) * kPumpBackOff,
                                                                    kMaxPumpGap);
  }

  void SetApplicationTitle(ustring_view title) override {
    if (wxTheApp) wxTheApp->SetAppDisplayName(ToWx(title));
  }

  bool IsHeadless() const override { return false; }

  // A hidden window waits for nobody; a shown one or a running timer can still raise events.
  bool CanDeliverEvents() const override {
    for (wxWindow* window : wxTopLevelWindows) {
      if (window->IsShown()) return true;
    }
    return widgets_->AnyTimerOn();
  }

  ScreenPoint ScreenSize() const override { return WxScreenSize(); }
  ScreenPoint MousePosition() const override { return WxMousePosition(); }
  bool SetScreenCursor(int number, const std::string& customFile) override {
    if (!WxSetScreenCursor(number, customFile)) return false;
    cursor_ = number;
    return true;
  }
  int ScreenCursor() const override { return cursor_; }
  void SetBusyCursor(bool busy) override { WxSetBusyCursor(busy); }
  ustring ClipboardText() override { return WxClipboardText(); }
  bool SetClipboardText(ustring_view text) override { return WxSetClipboardText(text); }
  bool IsKeyDown(int virtualKey) const override { return WxIsKeyDown(virtualKey); }
  std::vector<ustring> TopLevelWindowTitles() override {
    widgets_->ApplyPending();
    X11Desktop* desktop = WxX11Desktop();
    return desktop ? desktop->TopLevelTitles() : std::vector<ustring>();
  }
  ustring ActiveWindowTitle() override {
    widgets_->ApplyPending();
    X11Desktop* desktop = WxX11Desktop();
    return desktop ? desktop->ActiveTitle() : ustring();
  }
  bool ActivateWindow(ustring_view title, int64_t processId) override {
    widgets_->ApplyPending();
    X11Desktop* desktop = WxX11Desktop();
    return desktop && desktop->Activate(title, processId);
  }
  bool SendKeys(const std::vector<KeyStroke>& keys) override {
    widgets_->ApplyPending();
    X11Desktop* desktop = WxX11Desktop();
    return desktop && desktop->SendKeys(keys);
  }
  WidgetService& Widgets() override { return *widgets_; }
  MenuService& Menus() override { return *menus_; }
  TrayService& Tray() override { return *tray_; }
  RichTextService& RichText() override { return *richText_; }

 private:
  wxEventLoopBase* loop_;
  std::unique_ptr<WxWidgets> widgets_;
  std::unique_ptr<WxCommonDialogs> dialogs_;
  // Set when the run is driven by an events file (its boxes are answered at the console).
  bool scripted_ = false;
  std::unique_ptr<WxMenus> menus_;
  std::unique_ptr<TrayService> tray_;
  std::unique_ptr<RichTextService> richText_;
  std::chrono::steady_clock::time_point lastIdle_;
  std::chrono::steady_clock::time_point nextPump_;
  // Set when the boxes are answered at the console (a run driven by an events file).
  std::unique_ptr<ConsoleBoxes> console_;
  int cursor_ = kCursorDefault;
  bool endWithProcess_ = false;
};

}  // namespace

std::unique_ptr<WindowSystem> CreateWxWindowSystem(int argc, char** argv) {
  if (gRunning) return nullptr;
  AdoptLocale();

  // Only the program name goes to wx and GTK: they would take out arguments such as
  // "--display" that belong to the script.
  static char fallbackName[] = "wagoto";
  static char* wxArgv[2] = {nullptr, nullptr};
  wxArgv[0] = argc > 0 && argv && argv[0] ? argv[0] : fallbackName;
  int wxArgc = 1;

  wxSetAssertHandler(ReportAssert);
  wxApp::SetInstance(new WagoraApp);
  bool started;
  {
    // wx's own report of a display it cannot open carries no more than ours below.
    wxLogNull quiet;
    started = wxEntryStart(wxArgc, wxArgv);
  }
  if (!started) {
    // wxEntryStart has already deleted the application it was given.
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "wagoto: cannot open the display %s\n", display ? display : "");
    return nullptr;
  }
  gRunning = true;
  // GTK sets the whole locale from the environment again while it starts.
  std::setlocale(LC_NUMERIC, "C");
  // wx's default log target shows errors in dialogs; scripts never expect those.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    gRunning = false;
    return nullptr;
  }
  wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
  if (!loop) {
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
    gRunning = false;
    return nullptr;
  }
  return std::make_unique<WxWindowSystem>(loop);
}

}  // namespace wagora::platform

// The entry point the runtime looks up when it loads this module; the caller owns the result.
extern "C" __attribute__((visibility("default"))) wagora::platform::WindowSystem*
WagoraCreateWxWindowSystem(int argc, char** argv) {
  return wagora::platform::CreateWxWindowSystem(argc, argv).release();
}
