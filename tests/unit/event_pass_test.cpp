// The pending-event pass: which steps each statement's passes run and in which order, and how a
// stop request or the end of every source ends a wait.
#include "engine/event_pass.h"

#include <chrono>

#include "commands/channel.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

// What the passes did, one letter a step: W window events, C channel, S a scripted event. Every
// pass starts with its W; passes are separated by a blank.
std::string steps;
int stepCount = 0;
int stopAtStep = 0;    // the step, counted from 1, that asks the run to stop; 0 for none
int scriptedLeft = 0;  // scripted events still to deliver

void Step(char letter) {
  if (letter == 'W' && !steps.empty()) steps += ' ';
  steps += letter;
  if (++stepCount == stopAtStep) Engine().StopRequested = true;
}

void PollFakeChannel() {
  Step('C');
}
void DeliverScripted() {
  Step('S');
  --scriptedLeft;
}
bool ScriptedLeft() {
  return scriptedLeft > 0;
}
bool Never() {
  return false;
}

class EventPassTest : public EngineTest {
 protected:
  EventPassTest() {
    steps.clear();
    stepCount = 0;
    stopAtStep = 0;
    scriptedLeft = 0;
    ui.onPump = [] { Step('W'); };
    SetEventSource(EventSource::kChannel, {PollFakeChannel, Never});
    SetEventSource(EventSource::kScriptedEvents, {DeliverScripted, ScriptedLeft});
  }
  ~EventPassTest() override {
    SetEventSource(EventSource::kChannel, {PollChannel, ChannelEnabled});
    SetEventSource(EventSource::kScriptedEvents, {});
  }
};

struct PassCase {
  const char* script;
  int scriptedEvents;
  int stopAtStep;
  const char* steps;  // the run's own pass before the first statement gives the leading W
};

TEST_F(EventPassTest, EachStatementRunsItsKindOfPass) {
  const PassCase cases[] = {
      // A pause takes the channel but no scripted event.
      {"休憩", 3, 0, "W WC"},
      // A limit loop keeps windows alive once a turn; a counted loop never does.
      {"Ｉに1から2まで繰り返す\n繰り返し終わり", 3, 0, "W W W"},
      {"2回繰り返す\n繰り返し終わり", 3, 0, "W"},
      // 待機 delivers scripted events until none is left, then ends: nothing else can come.
      {"待機", 2, 0, "W WCS WCS"},
      {"待機", 0, 0, "W"},
      // 待て delivers scripted events but never polls the channel; a stop ends it early.
      {"待て　10", 9, 5, "W WS WS"},
      // A stop asked for by a step skips the rest of the pass and ends the wait.
      {"休憩", 3, 2, "W W"},
      {"待機", 3, 3, "W WC"},
      {"待機", 3, 2, "W W"},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.script);
    steps.clear();
    stepCount = 0;
    scriptedLeft = c.scriptedEvents;
    stopAtStep = c.stopAtStep;
    RunScript(c.script);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(EventPassTest, WaitGoesOnWhileWindowsCanRaiseEvents) {
  // The window events of the wait's third pass (the eighth step) close the last window.
  ui.windowEventsCanArrive = true;
  ui.onPump = [this] {
    Step('W');
    if (stepCount == 8) ui.windowEventsCanArrive = false;
  };
  RunScript("待機");
  EXPECT_EQ(steps, "W WCS WCS WCS");
}

TEST_F(EventPassTest, WaitRunsPassesBackToBackWhileScriptedEventsAreDue) {
  // Between its passes a wait sleeps a poll interval (tens of milliseconds); 500 scripted events
  // would take at least ten seconds if it slept before each of them.
  SetEventSource(EventSource::kScriptedEvents, {DeliverScripted, ScriptedLeft, ScriptedLeft});
  scriptedLeft = 500;
  const auto start = std::chrono::steady_clock::now();
  RunScript("待機");
  EXPECT_EQ(scriptedLeft, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace wagora::testing
