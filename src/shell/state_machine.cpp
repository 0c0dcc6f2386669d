// State dispatch (see state_machine.h).
#include "shell/state_machine.h"

#include "platform/trace.h"

// A code outside 0..MaxStateCode, or one StateName does not name, is dropped silently, so its
// handlers are never installed.
void TStateMachine::Register(int code, TStateHandlers handlers) {
    if (code >= 0 && code <= MaxStateCode && StateName(code)) Table[size_t(code)] = std::move(handlers);
}

const TStateHandlers* TStateMachine::Find(int code) const {
    // Applies the same test as Register, so a non-state code yields null and nothing runs or is
    // traced for it.
    if (code < 0 || code > MaxStateCode || !StateName(code)) return nullptr;
    return &Table[size_t(code)];
}

void TStateMachine::EnterState(int code) {
    const TStateHandlers* h = Find(code);
    if (!h) return;
    Trace("enter", StateName(code));
    // A state may leave any handler empty; calling an empty std::function would throw.
    if (h->Enter) h->Enter();
}

void TStateMachine::LeaveState(int code) {
    const TStateHandlers* h = Find(code);
    if (!h) return;
    Trace("leave", StateName(code));
    if (h->Leave) h->Leave();
}

void TStateMachine::TickState(int code) {
    const TStateHandlers* h = Find(code);
    if (h && h->Tick) h->Tick();
}
