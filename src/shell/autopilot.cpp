// The autopilot's decisions (see autopilot.h).
#include "shell/autopilot.h"

#include "platform/keys.h"
#include "platform/sprite.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "vehicles/car.h"
#include "vehicles/player.h"
#include "world/race.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Where each result screen's button for going on lies (its centre) and the state it serves.
struct TScreenButton {
    int State, X, Y;
};
// After a game the high-score table goes back to the main menu, whose start button begins the
// next game, so the autopilot plays on for as long as the run lasts.
constexpr std::array<TScreenButton, 5> ScreenButtons{{
    {gsRaceOver, 349 + 55, 356 + 18},  // next race
    {gsYourScore, 343 + 55, 349 + 18}, // go on
    {gsSendScore, 424 + 74, 349 + 20}, // do not send
    {gsHiScores, 260 + 55, 362 + 18},  // back
    {gsMainMenu, 163 + 115, 152 + 18}, // start game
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
        for (int code : {vk::Up, vk::Down, vk::Left, vk::Right, vk::Control}) Hold(keys, code, false);
        return;
    }
    const TPointD pivot = p->Pivot();
    const int from = p->NextWayPoint;

    bool target = false;
    const std::vector<TThing> things = Survey(race, pivot, target);
    ChooseLane(race, pivot, from, ClearAhead(race, things, pivot, from));

    // Aim at the lane a little ahead; the bike turns slowly, so look further when fast.
    const double lookAhead = 160 + 25 * std::abs(p->Speed);
    const double ty = pivot.Y - lookAhead;
    const double tx = LaneXAt(race, Lane, ty, from);
    const double wanted = std::atan2(ty - pivot.Y, tx - pivot.X) * 180 / Pi;
    const double error = Normalised(wanted - p->Heading);

    const bool brake = MustBrake(*p, things);
    Hold(keys, vk::Right, error > 1.5);
    Hold(keys, vk::Left, error < -1.5);
    // Ease off in a hard turn so the bike does not run wide.
    Hold(keys, vk::Up, !brake && (std::abs(error) < 20 || p->Speed < 4));
    Hold(keys, vk::Down, brake);
    Hold(keys, vk::Control, target);
}

std::vector<TAutopilot::TThing> TAutopilot::Survey(const TRace& race, TPointD pivot, bool& target) {
    std::vector<TThing> things;
    target = false;
    for (int i = 0; i < race.Engine.Count(); ++i) {
        const TSprite* s = race.Engine.Items(i);
        if (!s || s->IsDead()) continue;
        const TCar* car = s->Name == "enemycar" ? dynamic_cast<const TCar*>(s) : nullptr;
        if (!car && s->Name != "bonus") continue;
        const double cx = s->X + s->Width / 2.0, cy = s->Y + s->Height / 2.0;
        if (cy > pivot.Y + 80 || cy < pivot.Y - 600) continue;
        // Any car ahead is worth a shot: the gun only fires once a second however long it is held.
        if (car && cy < pivot.Y && std::abs(cx - pivot.X) < 200) target = true;
        TThing t{cx, cy, s->Width / 2.0, s->Height / 2.0, 0, 0, car != nullptr};
        if (car) {
            t.Vx = std::cos(car->Course * Pi / 180) * car->Speed;
            t.Vy = std::sin(car->Course * Pi / 180) * car->Speed;
        }
        things.push_back(t);
    }
    return things;
}

std::array<double, TAutopilot::Lanes>
TAutopilot::ClearAhead(const TRace& race, const std::vector<TThing>& things, TPointD pivot, int from) {
    std::array<double, Lanes> clear{};
    clear.fill(600);
    for (const TThing& t : things)
        for (int lane = 0; lane < Lanes; ++lane) {
            const double reach = t.HalfWidth + (t.Car ? 40 : 30);
            if (std::abs(LaneXAt(race, lane, t.Y, from) - t.X) >= reach) continue;
            const double ahead = std::max(0.0, pivot.Y - t.Y - t.HalfHeight);
            clear[size_t(lane)] = std::min(clear[size_t(lane)], ahead);
        }
    return clear;
}

// Where the road splits around a divider, the inner lanes run into its nose: ride the outer lane
// of this side until the split is behind. Where it narrows, the outer lanes run into the closing
// kerb: take the inner lane early. The nearest change ahead decides. Nor can the bike cross a
// divider to the other side's lanes.
TAutopilot::TRoadAhead TAutopilot::ReadRoadAhead(const TRace& race, TPointD pivot, int from) {
    TRoadAhead road;
    for (int w = std::max(1, from - 1); w <= race.WayPointCount; ++w) {
        const TWayPoint& wp = race.WayPoints[size_t(w)];
        if (wp.Y < pivot.Y - 900) break;
        if (wp.Y > pivot.Y + 300) continue;
        if (!road.Split && !road.Narrowing) {
            road.Split = wp.Kind == NarrowToDivided;
            road.Narrowing = wp.Kind == WideToNarrow || wp.Kind == DividedToNarrow;
        }
        if (wp.Kind == NarrowToDivided || wp.Kind == DividedStraight || wp.Kind == DividedToNarrow)
            road.Divided = true;
    }
    return road;
}

bool TAutopilot::LaneAllowed(int lane, const TRoadAhead& road) const {
    const bool inner = lane == 0 || lane == 2;
    return !(road.Split && inner) && !(road.Narrowing && !inner) &&
           !(road.Divided && (lane < 2) != (Lane < 2));
}

void TAutopilot::ChooseLane(const TRace& race, TPointD pivot, int from,
                            const std::array<double, Lanes>& clear) {
    const TRoadAhead road = ReadRoadAhead(race, pivot, from);
    if (road.Split) {
        if (Lane == 0) Lane = 1;
        if (Lane == 2) Lane = 3;
    } else if ((Lane == 1 || Lane == 3) && (road.Narrowing || clear[size_t(Lane - 1)] >= 600)) {
        // The inner lanes keep the bike within reach of the way points (on the divided road the
        // outer ones are more than 200 pixels from the centre line): back to them when free.
        Lane -= 1;
    }
    if (clear[size_t(Lane)] >= 450) return;
    // The clearest lane worth the move: lanes further across cost more, and a lane on the way
    // there must leave room to cross it.
    const double here = LaneXAt(race, Lane, pivot.Y - 150, from);
    double best = clear[size_t(Lane)] + 60; // a move must gain something
    int chosen = Lane;
    for (int lane = 0; lane < Lanes; ++lane) {
        if (!LaneAllowed(lane, road)) continue;
        const double x = LaneXAt(race, lane, pivot.Y - 150, from);
        bool passable = true;
        for (int other = 0; other < Lanes; ++other) {
            const double ox = LaneXAt(race, other, pivot.Y - 150, from);
            if (other != Lane && (ox - here) * (ox - x) < 0 && clear[size_t(other)] < 150) passable = false;
        }
        const double score = clear[size_t(lane)] - std::abs(x - here) * 0.4;
        if (passable && clear[size_t(lane)] > 120 && score > best) {
            best = score;
            chosen = lane;
        }
    }
    Lane = chosen;
}

bool TAutopilot::MustBrake(const TPlayer& bike, const std::vector<TThing>& things) {
    const TPointD centre = bike.Centre();
    const double bvx = std::cos(bike.Course * Pi / 180) * bike.Speed;
    const double bvy = std::sin(bike.Course * Pi / 180) * bike.Speed;
    bool brake = false;
    for (const TThing& t : things) {
        if (!t.Car || t.Y > centre.Y + 10) continue;
        const double rx = t.X - centre.X, ry = t.Y - centre.Y;
        const double vx = t.Vx - bvx, vy = t.Vy - bvy;
        const double closing = -(rx * vx + ry * vy) / std::max(1.0, std::hypot(rx, ry));
        if (closing <= 0.5) continue;
        // The moment of closest approach, within the next second and a half.
        const double when = std::clamp(-(rx * vx + ry * vy) / std::max(1e-6, vx * vx + vy * vy), 0.0, 135.0);
        const double mx = rx + vx * when, my = ry + vy * when;
        const bool meets = std::abs(mx) < t.HalfWidth + 24 && std::abs(my) < t.HalfHeight + 40;
        const double gap = std::hypot(rx, ry) - t.HalfHeight - 30;
        if (meets && gap < 50 + closing * closing * 18) brake = true;
    }
    return brake;
}
