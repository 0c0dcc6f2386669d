// The autopilot's decisions (see autopilot.h).
#include "shell/autopilot.h"

#include "platform/keys.h"
#include "platform/sprite.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "vehicles/player.h"
#include "world/race.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Lanes = 4;

// Where each result screen's button for going on lies (its centre) and the state it serves.
struct TScreenButton {
    int State, X, Y;
};
constexpr std::array<TScreenButton, 3> ScreenButtons{{
    {gsRaceOver, 349 + 55, 356 + 18},  // next race
    {gsYourScore, 343 + 55, 349 + 18}, // go on
    {gsSendScore, 424 + 74, 349 + 20}, // do not send
}};

double Normalised(double degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// The X of a lane at height y, between the way points that bracket y (ahead is smaller y).
double LaneXAt(const TRace& race, int lane, double y, int from) {
    auto point = [&](int w) {
        const TWayPoint& wp = race.WayPoints[size_t(w)];
        const int kind = std::clamp(wp.Kind, 0, 6);
        return TPointD{wp.X + LaneOffsets[lane][kind], wp.Y};
    };
    int w = std::clamp(from, 1, race.WayPointCount);
    while (w < race.WayPointCount && race.WayPoints[size_t(w)].Y > y) ++w;
    TPointD ahead = point(w);
    TPointD behind = point(std::max(1, w - 1));
    if (w == 1 || std::abs(behind.Y - ahead.Y) < 1) return ahead.X;
    const double t = std::clamp((behind.Y - y) / (behind.Y - ahead.Y), 0.0, 1.0);
    return behind.X + (ahead.X - behind.X) * t;
}

} // namespace

void TAutopilot::Hold(TKeyState& keys, int code, bool down) {
    if (down)
        keys.FormKeyDown(code);
    else if (keys.KeyHeld[size_t(code)])
        keys.FormKeyUp(code);
}

std::vector<TInputEvent> TAutopilot::Step(TRace& race, TKeyState& keys, int gameState) {
    ScreenTicks = gameState == LastState ? ScreenTicks + 1 : 0;
    LastState = gameState;
    std::vector<TInputEvent> events;
    if (gameState == gsRace) {
        Drive(race, keys);
        return events;
    }
    for (int code : {vk::Up, vk::Down, vk::Left, vk::Right, vk::Control, vk::Space}) Hold(keys, code, false);
    for (const TScreenButton& b : ScreenButtons) {
        // A player waits for the button to show; clicking a hidden one does nothing anyway.
        if (b.State != gameState || ScreenTicks % 60 != 59) continue;
        TInputEvent e;
        e.X = b.X;
        e.Y = b.Y;
        e.Kind = TInputEvent::MouseMove;
        events.push_back(e);
        e.Kind = TInputEvent::MouseDown;
        e.Code = 1;
        events.push_back(e);
        e.Kind = TInputEvent::MouseUp;
        events.push_back(e);
    }
    return events;
}

void TAutopilot::Drive(TRace& race, TKeyState& keys) {
    TPlayer* p = race.Player;
    if (!p || !p->Controllable || race.WayPointCount < 2) {
        for (int code : {vk::Up, vk::Left, vk::Right, vk::Control}) Hold(keys, code, false);
        return;
    }
    const TPointD pivot = p->Pivot();
    const int from = p->NextWayPoint;

    // Which lanes something lies in, up to 450 pixels ahead.
    std::array<bool, Lanes> blocked{};
    bool target = false;
    for (int i = 0; i < race.Engine.Count(); ++i) {
        const TSprite* s = race.Engine.Items(i);
        if (!s || s->IsDead()) continue;
        const bool car = s->Name == "enemycar";
        if (!car && s->Name != "bonus") continue;
        const double cx = s->X + s->Width / 2.0, cy = s->Y + s->Height / 2.0;
        if (cy > pivot.Y + 40 || cy < pivot.Y - 450) continue;
        // Any car ahead is worth a shot: the gun only fires once a second however long it is held.
        if (car && cy < pivot.Y && std::abs(cx - pivot.X) < 200) target = true;
        const double reach = s->Width / 2.0 + (car ? 48 : 34);
        for (int lane = 0; lane < Lanes; ++lane)
            if (std::abs(LaneXAt(race, lane, cy, from) - cx) < reach) blocked[size_t(lane)] = true;
    }
    // The inner lanes keep the bike within reach of the way points (on the divided road the
    // outer ones are more than 200 pixels from the centre line): back to them when free.
    if ((Lane == 1 || Lane == 3) && !blocked[size_t(Lane - 1)]) Lane -= 1;
    if (blocked[size_t(Lane)]) {
        // The free lane nearest to this one, if there is one.
        const double here = LaneXAt(race, Lane, pivot.Y - 200, from);
        double best = 1e9;
        for (int lane = 0; lane < Lanes; ++lane) {
            const double d = std::abs(LaneXAt(race, lane, pivot.Y - 200, from) - here);
            if (!blocked[size_t(lane)] && d < best) {
                best = d;
                Lane = lane;
            }
        }
    }

    // Aim at the lane a little ahead; the bike turns slowly, so look further when fast.
    const double lookAhead = 160 + 25 * std::abs(p->Speed);
    const double ty = pivot.Y - lookAhead;
    const double tx = LaneXAt(race, Lane, ty, from);
    const double wanted = std::atan2(ty - pivot.Y, tx - pivot.X) * 180 / Pi;
    const double error = Normalised(wanted - p->Heading);
    Hold(keys, vk::Right, error > 1.5);
    Hold(keys, vk::Left, error < -1.5);
    // Ease off in a hard turn so the bike does not run wide.
    Hold(keys, vk::Up, std::abs(error) < 20 || p->Speed < 4);
    Hold(keys, vk::Control, target);
}
