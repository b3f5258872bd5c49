// Calls into shared libraries through dlopen, dlsym and libffi.
#include "platform/native_call.h"

#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <ffi.h>

#include <vector>

#include "platform/lazy_library.h"
#include "platform/os.h"

namespace wagora::platform {

namespace {

// The name as given, as lib<name>.so and as <name>.so; a bare name is looked for in the current
// folder (the script's) first, as a library placed beside a script is meant to be found, then
// where the system keeps its libraries.
std::vector<std::string> LibraryCandidates(const std::string& given) {
  const size_t slash = given.rfind('/');
  const size_t filePart = slash == std::string::npos ? 0 : slash + 1;
  const std::vector<std::string> forms = {
      given,
      given.substr(0, filePart) + "lib" + given.substr(filePart) + ".so",
      given + ".so",
  };
  if (slash != std::string::npos) return forms;
  std::vector<std::string> candidates;
  for (const std::string& form : forms) candidates.push_back("./" + form);
  candidates.insert(candidates.end(), forms.begin(), forms.end());
  return candidates;
}

// A routine that faults (a number passed where it expects an address, a bad buffer) would take
// the whole program down. While a routine runs, the fault signals jump back here instead, so the
// call is reported as failed and the script goes on.
sigjmp_buf faultReturn;
volatile sig_atomic_t guarding = 0;

void OnFault(int signal) {
  if (guarding) siglongjmp(faultReturn, signal);
  // Not inside a call: restore the default action and let the signal do what it does.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

template <typename Call>
bool CallGuarded(Call&& call) {
  static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
  // The handler runs on a stack of its own, so that a routine that overflows its stack is caught.
  static std::vector<char> alternateStack(64 * 1024);
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  stack_t previousStack{};
  sigaltstack(&stack, &previousStack);
  struct sigaction action {};
  action.sa_handler = OnFault;
  action.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  struct sigaction previous[std::size(kSignals)];
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
  bool completed = false;
  if (sigsetjmp(faultReturn, 1) == 0) {
    guarding = 1;
    call();
    completed = true;
  }
  guarding = 0;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
  sigaltstack(&previousStack, nullptr);
  return completed;
}

}  // namespace

std::unique_ptr<NativeLibrary> NativeLibrary::Load(ustring_view name) {
  // An empty name would hand back the running program itself.
  if (name.empty()) return nullptr;
  for (const std::string& candidate : LibraryCandidates(NativePath(name))) {
    if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return std::unique_ptr<NativeLibrary>(new NativeLibrary(handle));
    }
  }
  return nullptr;
}

NativeLibrary::~NativeLibrary() {
  dlclose(handle_);
}

NativeRoutine NativeLibrary::Find(const std::string& routine) const {
  if (routine.empty()) return nullptr;
  return reinterpret_cast<NativeRoutine>(dlsym(handle_, routine.c_str()));
}

std::optional<int32_t> CallNative(NativeRoutine routine,
                                  std::span<const NativeArgument> arguments) {
  // Without libffi no call can be prepared, and the call fails as one that cannot be made.
  if (!routine || !kFfiLibrary.Loaded()) return std::nullopt;
  ffi_type* const address = WAGORA_LAZY(kFfiLibrary, ffi_type_pointer);
  ffi_type* const integer = WAGORA_LAZY(kFfiLibrary, ffi_type_sint32);
  std::vector<ffi_type*> types;
  std::vector<void*> values;
  types.reserve(arguments.size());
  values.reserve(arguments.size());
  for (const NativeArgument& argument : arguments) {
    types.push_back(argument.isAddress ? address : integer);
    values.push_back(argument.isAddress
                         ? const_cast<void**>(&argument.address)
                         : static_cast<void*>(const_cast<int32_t*>(&argument.integer)));
  }
  ffi_cif cif;
  const auto prepare = WAGORA_LAZY(kFfiLibrary, ffi_prep_cif);
  if (prepare(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(arguments.size()), integer,
              types.data()) != FFI_OK) {
    return std::nullopt;
  }
  // libffi widens results narrower than a register to a full ffi_arg.
  ffi_arg result = 0;
  const auto call = WAGORA_LAZY(kFfiLibrary, ffi_call);
  if (!CallGuarded([&] { call(&cif, routine, &result, values.data()); })) return std::nullopt;
  return static_cast<int32_t>(result);
}

}  // namespace wagora::platform
