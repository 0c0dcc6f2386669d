// Game controllers (see gamepad.h): SDL's controller events become presses and releases of the
// bound controls, and every control remembers what it sent so that its release undoes exactly
// that, whatever the mode is by then.
#include "platform/gamepad.h"

#include "platform/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

static_assert(int(TPadControl::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(int(TPadControl::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(TPadControl::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

const TPadBinding* Binding(TPadControl control) {
    for (const TPadBinding& b : PadBindings)
        if (b.Control == control) return &b;
    return nullptr;
}

// The stick's lean past the dead zone as -1..1, squared for fine control near the centre.
double Lean(int axis) {
    int magnitude = std::abs(axis);
    if (magnitude <= PadDeadZone) return 0;
    double t = std::min(1.0, double(magnitude - PadDeadZone) / double(32767 - PadDeadZone));
    return axis < 0 ? -t * t : t * t;
}

TInputEvent Event(TInputEvent::TKind kind, int code) {
    TInputEvent e;
    e.Kind = kind;
    e.Code = code;
    return e;
}

} // namespace

TGamepads::~TGamepads() {
    for (auto& [id, pad] : Pads)
        if (pad.Controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.Controller));
}

bool TGamepads::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "vorlatch: no game controller support: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void TGamepads::Press(TPad& pad, TPadControl control, bool pointerMode, std::vector<TInputEvent>& out) {
    size_t i = size_t(control);
    if (pad.Emitted[i] != TEmitted::Nothing) return;
    const TPadBinding* binding = Binding(control);
    if (!binding) return;
    if (pointerMode && binding->PointerInMenus) {
        // Only A clicks; the stick's pointer work is done by Step.
        if (control != TPadControl::A) return;
        pad.Emitted[i] = TEmitted::Click;
        if (ClickHolders++ == 0) out.push_back(Event(TInputEvent::MouseDown, 1));
        return;
    }
    pad.Emitted[i] = TEmitted::Key;
    if (KeyHolders[size_t(binding->VirtualKey)]++ == 0)
        out.push_back(Event(TInputEvent::KeyDown, binding->VirtualKey));
}

void TGamepads::Release(TPad& pad, TPadControl control, std::vector<TInputEvent>& out) {
    size_t i = size_t(control);
    TEmitted emitted = pad.Emitted[i];
    pad.Emitted[i] = TEmitted::Nothing;
    if (emitted == TEmitted::Click) {
        if (ClickHolders > 0 && --ClickHolders == 0) out.push_back(Event(TInputEvent::MouseUp, 1));
    } else if (emitted == TEmitted::Key) {
        int key = Binding(control)->VirtualKey;
        if (KeyHolders[size_t(key)] > 0 && --KeyHolders[size_t(key)] == 0)
            out.push_back(Event(TInputEvent::KeyUp, key));
    }
}

void TGamepads::UpdateStick(TPad& pad, bool pointerMode, std::vector<TInputEvent>& out) {
    const struct {
        TPadControl Control;
        bool Leaning;
    } directions[] = {
        {TPadControl::StickLeft, pad.AxisX < -PadDeadZone},
        {TPadControl::StickRight, pad.AxisX > PadDeadZone},
        {TPadControl::StickUp, pad.AxisY < -PadDeadZone},
        {TPadControl::StickDown, pad.AxisY > PadDeadZone},
    };
    // Releases first: a stick swung across never holds both arrows at once. In the menus the
    // stick holds no arrows at all: it moves the cursor instead.
    for (const auto& d : directions)
        if (!(d.Leaning && !pointerMode) && pad.Emitted[size_t(d.Control)] == TEmitted::Key)
            Release(pad, d.Control, out);
    for (const auto& d : directions)
        if (d.Leaning && !pointerMode && pad.Emitted[size_t(d.Control)] == TEmitted::Nothing)
            Press(pad, d.Control, false, out);
}

void TGamepads::ReleaseAll(TPad& pad, std::vector<TInputEvent>& out) {
    for (size_t i = 0; i < pad.Emitted.size(); ++i) Release(pad, TPadControl(i), out);
    pad.AxisX = pad.AxisY = 0;
}

bool TGamepads::HandleEvent(const SDL_Event& event, bool pointerMode, std::vector<TInputEvent>& out) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here; the pad is known by its instance id from now on.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) return true;
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        TPad& pad = Pads[id];
        if (pad.Controller)
            SDL_GameControllerClose(controller); // already open: SDL counts opens
        else
            pad.Controller = controller;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto found = Pads.find(event.cdevice.which);
        if (found == Pads.end()) return true;
        // Unplugged mid-press: whatever it held goes up now, or it would stay down for good.
        ReleaseAll(found->second, out);
        if (found->second.Controller)
            SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second.Controller));
        Pads.erase(found);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (event.cbutton.button >= SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1) return true;
        TPad& pad = Pads[event.cbutton.which];
        auto control = TPadControl(event.cbutton.button);
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (down)
            Press(pad, control, pointerMode, out);
        else
            Release(pad, control, out);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        TPad& pad = Pads[event.caxis.which];
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad.AxisX = event.caxis.value;
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad.AxisY = event.caxis.value;
        else
            return true;
        UpdateStick(pad, pointerMode, out);
        return true;
    }
    default:
        return false;
    }
}

void TGamepads::Step(bool pointerMode, int mouseX, int mouseY, std::vector<TInputEvent>& out) {
    double dx = 0, dy = 0;
    for (auto& [id, pad] : Pads) {
        UpdateStick(pad, pointerMode, out);
        if (pointerMode) {
            dx += Lean(pad.AxisX) * PadCursorSpeed;
            dy += Lean(pad.AxisY) * PadCursorSpeed;
        }
    }
    if (dx == 0 && dy == 0) {
        CarryX = CarryY = 0;
        return;
    }
    CarryX += dx;
    CarryY += dy;
    int stepX = int(CarryX), stepY = int(CarryY); // towards zero, keeping the remainder
    CarryX -= stepX;
    CarryY -= stepY;
    TInputEvent move;
    move.Kind = TInputEvent::MouseMove;
    move.X = std::clamp(mouseX + stepX, 0, TOmegaScreen::VirtualWidth - 1);
    move.Y = std::clamp(mouseY + stepY, 0, TOmegaScreen::VirtualHeight - 1);
    if (move.X != mouseX || move.Y != mouseY) out.push_back(move);
}

void TGamepads::ForgetHeld() {
    for (auto& [id, pad] : Pads) {
        pad.Emitted.fill(TEmitted::Nothing);
        pad.AxisX = pad.AxisY = 0;
    }
    KeyHolders.fill(0);
    ClickHolders = 0;
    CarryX = CarryY = 0;
}
