// Other programs' windows and key sending on an X11 display, through libX11 and XTest loaded at
// run time.
#include "platform/wx/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

namespace wagora::platform {

namespace {

// The routines of libX11 and libXtst the services use. Loading them at run time keeps both out
// of the build's link line: the XTest library in particular is often installed without its
// development files.
struct X11Api {
  decltype(&::XInternAtom) InternAtom = nullptr;
  decltype(&::XGetWindowProperty) GetWindowProperty = nullptr;
  decltype(&::XFree) Free = nullptr;
  decltype(&::XDefaultRootWindow) RootOf = nullptr;
  decltype(&::XQueryTree) QueryTree = nullptr;
  decltype(&::XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&::XSendEvent) SendEvent = nullptr;
  decltype(&::XSync) Sync = nullptr;
  decltype(&::XRaiseWindow) RaiseWindow = nullptr;
  decltype(&::XSetInputFocus) SetInputFocus = nullptr;
  decltype(&::XGetInputFocus) GetInputFocus = nullptr;
  decltype(&::XKeysymToKeycode) KeysymToKeycode = nullptr;
  decltype(&::XDisplayKeycodes) DisplayKeycodes = nullptr;
  decltype(&::XGetKeyboardMapping) GetKeyboardMapping = nullptr;
  decltype(&::XChangeKeyboardMapping) ChangeKeyboardMapping = nullptr;
  decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
  // XTest: XTestQueryExtension and XTestFakeKeyEvent (no header needed for two routines).
  Bool (*TestQueryExtension)(Display*, int*, int*, int*, int*) = nullptr;
  int (*TestFakeKeyEvent)(Display*, unsigned int, Bool, unsigned long) = nullptr;

  bool Load() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return false;
    bool ok = true;
    auto find = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(x11, name));
      ok = ok && slot;
    };
    find(InternAtom, "XInternAtom");
    find(GetWindowProperty, "XGetWindowProperty");
    find(Free, "XFree");
    find(RootOf, "XDefaultRootWindow");
    find(QueryTree, "XQueryTree");
    find(GetWindowAttributes, "XGetWindowAttributes");
    find(SendEvent, "XSendEvent");
    find(Sync, "XSync");
    find(RaiseWindow, "XRaiseWindow");
    find(SetInputFocus, "XSetInputFocus");
    find(GetInputFocus, "XGetInputFocus");
    find(KeysymToKeycode, "XKeysymToKeycode");
    find(DisplayKeycodes, "XDisplayKeycodes");
    find(GetKeyboardMapping, "XGetKeyboardMapping");
    find(ChangeKeyboardMapping, "XChangeKeyboardMapping");
    find(SetErrorHandler, "XSetErrorHandler");
    if (!ok) return false;
    if (void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)) {
      TestQueryExtension =
          reinterpret_cast<decltype(TestQueryExtension)>(dlsym(xtst, "XTestQueryExtension"));
      TestFakeKeyEvent =
          reinterpret_cast<decltype(TestFakeKeyEvent)>(dlsym(xtst, "XTestFakeKeyEvent"));
    }
    return true;
  }
};

const X11Api* Api() {
  static const std::unique_ptr<X11Api> api = [] {
    auto loaded = std::make_unique<X11Api>();
    return loaded->Load() ? std::move(loaded) : nullptr;
  }();
  return api.get();
}

// Windows may vanish between being listed and being asked about; the errors that this raises
// are expected and must not reach the toolkit's handler, which would end the program.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

class ErrorTrap {
 public:
  ErrorTrap(const X11Api& api, Display* display) : api_(api), display_(display) {
    api_.Sync(display_, False);
    previous_ = api_.SetErrorHandler(IgnoreXErrors);
  }
  ~ErrorTrap() {
    api_.Sync(display_, False);
    api_.SetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  const X11Api& api_;
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

constexpr size_t kMaxActiveTitle = 255;

ustring FromLatin1(const unsigned char* bytes, size_t size) {
  ustring text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) text.push_back(bytes[i]);
  return text;
}

// The session with one display: atoms, properties and the window walk.
class Session {
 public:
  Session(const X11Api& api, Display* display)
      : api_(api), display_(display), root_(api.RootOf(display)) {}

  Atom AtomOf(const char* name) { return api_.InternAtom(display_, name, False); }

  // The items of a property of 32-bit format (windows, cardinals, atoms).
  std::vector<unsigned long> LongsOf(Window window, const char* property, Atom type) {
    std::vector<unsigned long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (api_.GetWindowProperty(display_, window, AtomOf(property), 0, 1 << 16, False, type,
                               &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data) api_.Free(data);
    return items;
  }

  // The title of a window: its EWMH name in UTF-8, else its ICCCM name.
  ustring TitleOf(Window window) {
    for (const bool utf8 : {true, false}) {
      Atom actualType = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const Atom property = utf8 ? AtomOf("_NET_WM_NAME") : XA_WM_NAME;
      const Atom type = utf8 ? AtomOf("UTF8_STRING") : AnyPropertyType;
      ustring title;
      bool found = false;
      if (api_.GetWindowProperty(display_, window, property, 0, 4096, False, type, &actualType,
                                 &format, &count, &after, &data) == Success &&
          data && format == 8) {
        found = true;
        title = utf8 ? FromUtf8(std::string_view(reinterpret_cast<const char*>(data), count))
                     : FromLatin1(data, count);
      }
      if (data) api_.Free(data);
      if (found) {
        // A title is cut at its first zero character, as a C string would be.
        if (const size_t zero = title.find(u'\0'); zero != ustring::npos) title.resize(zero);
        return title;
      }
    }
    return {};
  }

  bool HasOwner(Window window) { return !LongsOf(window, "WM_TRANSIENT_FOR", XA_WINDOW).empty(); }

  // The top-level windows, topmost first: the window manager's stacking list when there is one,
  // otherwise the mapped children of the root window.
  std::vector<Window> TopLevelWindows() {
    std::vector<unsigned long> listed = LongsOf(root_, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    if (listed.empty()) listed = LongsOf(root_, "_NET_CLIENT_LIST", XA_WINDOW);
    std::vector<Window> windows(listed.begin(), listed.end());
    if (windows.empty()) {
      Window rootReturn = 0, parent = 0;
      Window* children = nullptr;
      unsigned int count = 0;
      if (api_.QueryTree(display_, root_, &rootReturn, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i) {
          XWindowAttributes attributes{};
          if (api_.GetWindowAttributes(display_, children[i], &attributes) &&
              attributes.map_state == IsViewable && !attributes.override_redirect) {
            windows.push_back(children[i]);
          }
        }
      }
      if (children) api_.Free(children);
    }
    // Both lists run from the bottom of the stack to its top.
    std::reverse(windows.begin(), windows.end());
    return windows;
  }

  // The windows scripts see as running programs: no owner and a title.
  std::vector<std::pair<Window, ustring>> ProgramWindows() {
    std::vector<std::pair<Window, ustring>> result;
    for (const Window window : TopLevelWindows()) {
      if (HasOwner(window)) continue;
      ustring title = TitleOf(window);
      if (!title.empty()) result.emplace_back(window, std::move(title));
    }
    return result;
  }

  Window FocusedTopLevel() {
    const std::vector<unsigned long> active = LongsOf(root_, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active.empty() && active[0] != 0) return active[0];
    Window focus = 0;
    int revert = 0;
    api_.GetInputFocus(display_, &focus, &revert);
    // The focus may rest on a child of the top-level window; climb until a window has a title.
    for (int depth = 0; depth < 64 && focus != 0 && focus != PointerRoot && focus != root_;
         ++depth) {
      if (!TitleOf(focus).empty()) return focus;
      Window rootReturn = 0, parent = 0;
      Window* children = nullptr;
      unsigned int count = 0;
      if (!api_.QueryTree(display_, focus, &rootReturn, &parent, &children, &count)) break;
      if (children) api_.Free(children);
      focus = parent;
    }
    return 0;
  }

  ustring ActiveTitle() {
    const Window window = FocusedTopLevel();
    ustring title = window ? TitleOf(window) : ustring();
    if (title.size() > kMaxActiveTitle) title.resize(kMaxActiveTitle);
    return title;
  }

  Window FindWindow(ustring_view title, int64_t processId) {
    const auto windows = ProgramWindows();
    if (processId != 0) {
      for (const auto& [window, name] : windows) {
        const auto pid = LongsOf(window, "_NET_WM_PID", XA_CARDINAL);
        if (!pid.empty() && static_cast<int64_t>(pid[0]) == processId) return window;
      }
      return 0;
    }
    if (title.empty()) return 0;
    // Exact titles first, then titles that start with the text, then titles that end with it
    // (a document window is titled with the document before the program's name).
    for (int pass = 0; pass < 3; ++pass) {
      for (const auto& [window, name] : windows) {
        const bool match = pass == 0   ? name == title
                           : pass == 1 ? StartsWith(name, title)
                                       : EndsWith(name, title);
        if (match) return window;
      }
    }
    return 0;
  }

  bool Activate(Window window) {
    const bool managed = !LongsOf(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    if (managed) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = AtomOf("_NET_ACTIVE_WINDOW");
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // the request comes from a pager-like tool
      event.xclient.data.l[1] = CurrentTime;
      api_.SendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                     &event);
    } else {
      api_.RaiseWindow(display_, window);
      api_.SetInputFocus(display_, window, RevertToParent, CurrentTime);
    }
    api_.Sync(display_, False);
    // The window manager hands the focus over asynchronously; keys sent before it arrives would
    // go to the previous window.
    for (int i = 0; i < 50; ++i) {
      if (FocusedTopLevel() == window) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return FocusedTopLevel() == window;
  }

 private:
  const X11Api& api_;
  Display* display_;
  Window root_;
};

// The keysym of a named key (virtual-key numbering).
KeySym KeysymOfVirtualKey(int key) {
  constexpr int kF1 = 112;
  if (key >= kF1 && key < kF1 + 24) return 0xFFBE + (key - kF1);
  switch (key) {
    case 3:
      return 0xFF6B;  // Break
    case 8:
      return 0xFF08;  // BackSpace
    case 9:
      return 0xFF09;  // Tab
    case 12:
      return 0xFF0B;  // Clear
    case 13:
      return 0xFF0D;  // Return
    case 20:
      return 0xFFE5;  // Caps_Lock
    case 27:
      return 0xFF1B;  // Escape
    case 32:
      return 0x0020;  // space
    case 33:
      return 0xFF55;  // Prior
    case 34:
      return 0xFF56;  // Next
    case 35:
      return 0xFF57;  // End
    case 36:
      return 0xFF50;  // Home
    case 37:
      return 0xFF51;  // Left
    case 38:
      return 0xFF52;  // Up
    case 39:
      return 0xFF53;  // Right
    case 40:
      return 0xFF54;  // Down
    case 44:
      return 0xFF61;  // Print
    case 45:
      return 0xFF63;  // Insert
    case 46:
      return 0xFFFF;  // Delete
    case 47:
      return 0xFF6A;  // Help
    case 106:
      return 0xFFAA;  // KP_Multiply
    case 107:
      return 0xFFAB;  // KP_Add
    case 109:
      return 0xFFAD;  // KP_Subtract
    case 111:
      return 0xFFAF;  // KP_Divide
    case 144:
      return 0xFF7F;  // Num_Lock
    case 145:
      return 0xFF14;  // Scroll_Lock
    default:
      return NoSymbol;
  }
}

KeySym KeysymOfCharacter(char32_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  if (c < 0x20 || c == 0x7F) return NoSymbol;
  return 0x01000000 | c;
}

// Types strokes with XTest. A keysym that no key produces is put on a spare key code for the
// moment it is typed, the way on-screen keyboards type characters the layout lacks.
//
// A program reads the key map when it handles a key event, not when the event was sent: a spare
// code must keep its keysym until the program has handled the key typed with it. Several spare
// codes are used in turn, one is given a new keysym only after it rested a while, and the map is
// restored only after a last pause.
class KeyTyper {
 public:
  KeyTyper(const X11Api& api, Display* display) : api_(api), display_(display) {
    api_.DisplayKeycodes(display_, &minCode_, &maxCode_);
    const int count = maxCode_ - minCode_ + 1;
    if (KeySym* map =
            api_.GetKeyboardMapping(display_, static_cast<KeyCode>(minCode_), count, &perCode_)) {
      map_.assign(map, map + static_cast<size_t>(count) * perCode_);
      api_.Free(map);
    }
    for (int code = maxCode_; code >= minCode_ && spares_.size() < kSpareCodes; --code) {
      bool empty = true;
      for (int level = 0; level < perCode_; ++level) {
        empty = empty && SymAt(code, level) == NoSymbol;
      }
      if (empty) spares_.push_back({code, NoSymbol, {}});
    }
  }

  ~KeyTyper() {
    bool used = false;
    for (const Spare& spare : spares_) used = used || spare.sym != NoSymbol;
    if (!used) return;
    std::this_thread::sleep_for(kSettle);
    std::vector<KeySym> none(static_cast<size_t>(std::max(perCode_, 1)), NoSymbol);
    for (const Spare& spare : spares_) {
      if (spare.sym != NoSymbol)
        api_.ChangeKeyboardMapping(display_, spare.code, perCode_, none.data(), 1);
    }
    api_.Sync(display_, False);
  }

  void Type(const KeyStroke& stroke) {
    const KeySym sym = stroke.character ? KeysymOfCharacter(stroke.character)
                                        : KeysymOfVirtualKey(stroke.virtualKey);
    if (sym == NoSymbol) return;
    int code = 0;
    bool needsShift = false;
    for (int candidate = minCode_; candidate <= maxCode_ && code == 0; ++candidate) {
      if (SymAt(candidate, 0) == sym) {
        code = candidate;
      } else if (perCode_ > 1 && SymAt(candidate, 1) == sym) {
        code = candidate;
        needsShift = true;
      }
    }
    Spare* spare = nullptr;
    if (code == 0) {
      spare = SpareFor(sym);
      if (!spare) return;
      code = spare->code;
    }
    std::vector<unsigned int> held;
    auto hold = [&](KeySym modifier) {
      if (const KeyCode m = api_.KeysymToKeycode(display_, modifier)) {
        api_.TestFakeKeyEvent(display_, m, True, CurrentTime);
        held.push_back(m);
      }
    };
    if (stroke.control) hold(0xFFE3);              // Control_L
    if (stroke.alt) hold(0xFFE9);                  // Alt_L
    if (stroke.shift || needsShift) hold(0xFFE1);  // Shift_L
    api_.TestFakeKeyEvent(display_, static_cast<unsigned int>(code), True, CurrentTime);
    api_.TestFakeKeyEvent(display_, static_cast<unsigned int>(code), False, CurrentTime);
    for (auto m = held.rbegin(); m != held.rend(); ++m) {
      api_.TestFakeKeyEvent(display_, *m, False, CurrentTime);
    }
    api_.Sync(display_, False);
    if (spare) spare->typed = std::chrono::steady_clock::now();
  }

 private:
  static constexpr size_t kSpareCodes = 8;
  static constexpr std::chrono::milliseconds kSettle{100};

  struct Spare {
    int code;
    KeySym sym;
    std::chrono::steady_clock::time_point typed;
  };

  // A spare code carrying `sym`: one that carries it already, else the next in turn, given the
  // keysym once it has rested.
  Spare* SpareFor(KeySym sym) {
    if (spares_.empty()) return nullptr;
    for (Spare& spare : spares_) {
      if (spare.sym == sym) return &spare;
    }
    Spare& spare = spares_[next_];
    next_ = (next_ + 1) % spares_.size();
    if (spare.sym != NoSymbol) {
      const auto rested = std::chrono::steady_clock::now() - spare.typed;
      if (rested < kSettle) std::this_thread::sleep_for(kSettle - rested);
    }
    std::vector<KeySym> syms(static_cast<size_t>(std::max(perCode_, 1)), NoSymbol);
    syms[0] = sym;
    if (perCode_ > 1) syms[1] = sym;
    api_.ChangeKeyboardMapping(display_, spare.code, perCode_, syms.data(), 1);
    api_.Sync(display_, False);
    spare.sym = sym;
    // Programs reload their key map when told of the change; give them the moment to do so.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return &spare;
  }

  KeySym SymAt(int code, int level) const {
    const size_t at = static_cast<size_t>(code - minCode_) * perCode_ + level;
    return at < map_.size() ? map_[at] : NoSymbol;
  }

  const X11Api& api_;
  Display* display_;
  int minCode_ = 8;
  int maxCode_ = 255;
  int perCode_ = 0;
  std::vector<KeySym> map_;
  std::vector<Spare> spares_;
  size_t next_ = 0;
};

}  // namespace

X11Desktop* X11Desktop::For(void* display) {
  if (!display || !Api()) return nullptr;
  // One display per process: the connection of the toolkit.
  static X11Desktop desktop(display);
  desktop.display_ = display;
  return &desktop;
}

std::vector<ustring> X11Desktop::TopLevelTitles() {
  auto* display = static_cast<Display*>(display_);
  ErrorTrap trap(*Api(), display);
  std::vector<ustring> titles;
  for (auto& [window, title] : Session(*Api(), display).ProgramWindows()) {
    titles.push_back(std::move(title));
  }
  return titles;
}

ustring X11Desktop::ActiveTitle() {
  auto* display = static_cast<Display*>(display_);
  ErrorTrap trap(*Api(), display);
  return Session(*Api(), display).ActiveTitle();
}

bool X11Desktop::Activate(ustring_view title, int64_t processId) {
  auto* display = static_cast<Display*>(display_);
  ErrorTrap trap(*Api(), display);
  Session session(*Api(), display);
  const Window window = session.FindWindow(title, processId);
  return window != 0 && session.Activate(window);
}

bool X11Desktop::SendKeys(const std::vector<KeyStroke>& keys) {
  const X11Api& api = *Api();
  auto* display = static_cast<Display*>(display_);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!api.TestQueryExtension || !api.TestFakeKeyEvent ||
      !api.TestQueryExtension(display, &event, &error, &major, &minor)) {
    return false;
  }
  ErrorTrap trap(api, display);
  KeyTyper typer(api, display);
  for (const KeyStroke& stroke : keys) typer.Type(stroke);
  return true;
}

}  // namespace wagora::platform
