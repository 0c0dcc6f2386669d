// The state dispatch: every code runs its own handlers, codes without handlers or that are
// not states do nothing, and a change made inside a tick takes effect at once.
#include "platform/trace.h"
#include "shell/state_machine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(StateMachine, DispatchesByCodeAndIgnoresCodesWithoutHandlers) {
    std::string path = testing::TempDir() + "state_trace.txt";
    TraceOpen(path);
    TStateMachine states;
    int state = gsLogo;
    std::string log;
    states.Register(gsLogo, {[&] { state = gsLogo, log += "E3 "; },
                             [&] {
                                 log += "T3 ";
                                 states.LeaveState(gsLogo);
                                 states.EnterState(gsMainMenu);
                                 log += "after:" + std::to_string(state) + " ";
                             },
                             [&] { log += "L3 "; }});
    states.Register(gsMainMenu, {[&] { state = gsMainMenu, log += "E4 "; }, [&] { log += "T4 "; }, nullptr});
    states.Register(5, {[&] { log += "never "; }, nullptr, nullptr}); // 5 is not a state

    states.EnterState(gsLogo);
    states.TickState(state);
    states.TickState(state);
    states.LeaveState(gsMainMenu); // a missing leave handler is no error
    for (int code : {2, 5, 11, 14, 15, 17, 18, 19, 29, 255, -1}) {
        states.EnterState(code);
        states.TickState(code);
        states.LeaveState(code);
    }
    states.EnterState(gsRace); // a state with nothing registered yet
    TraceClose();
    EXPECT_EQ(log, "E3 T3 L3 E4 after:4 T4 ");
    std::ifstream in(path);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(trace,
              "0 enter gsLogo\n0 leave gsLogo\n0 enter gsMainMenu\n0 leave gsMainMenu\n0 enter gsRace\n");
}

TEST(StateMachine, NamesEveryState) {
    for (int code = 0; code <= MaxStateCode; ++code) {
        bool isState = !(code == 2 || code == 5 || code == 11 || (code >= 14 && code <= 19 && code != 16));
        EXPECT_EQ(StateName(code) != nullptr, isState) << code;
    }
    EXPECT_STREQ(StateName(gsShareScreen), "gsShareScreen");
}

} // namespace
