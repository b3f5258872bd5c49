// Test support: the engine fixture.
#include "tests/unit/test_support.h"

#include <cstdlib>
#include <filesystem>

#include "host/compose.h"

namespace wagora::testing {

ustring U(const std::string& utf8) {
  return FromUtf8(utf8);
}

EngineTest::EngineTest() {
  ComposeEngine(engine);
  char pattern[] = "/tmp/wagora-test-XXXXXX";
  configFolder = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
  // A script under test that restarts or shuts down only prints the request, even when the test
  // binary is run by hand.
  setenv("WAGOTO_DRY_SYSTEM", "1", 1);
}

EngineTest::~EngineTest() {
  std::filesystem::remove_all(configFolder);
}

void EngineTest::RunScript(const std::string& program) {
  std::string text;
  for (char c : program) {
    if (c == '\n') text += '\r';
    text += c;
  }
  engine.Run(U(text), u"test.wgt", false);
}

}  // namespace wagora::testing
