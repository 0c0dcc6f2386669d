// The benchmarks' workload: a headless level-12 race ridden by the autopilot, in this process.
// A race that ends is started again, so a run can be as long as a measurement needs.
#pragma once

#include "platform/app.h"
#include "platform/frame_record.h"
#include "platform/screen.h"
#include "shell/race_flow.h"
#include "shell/unit_pr.h"
#include "world/race.h"

class TBenchRace {
  public:
    static constexpr int Level = 12;
    static constexpr int WarmUpTicks = 320; // past the countdown, so the bike drives

    // Without opponents, the spawner finds no room for any.
    explicit TBenchRace(bool draw, bool opponents = true)
        : App(Options()), Ok(App.Initialize()), Form(App), Opponents(opponents) {
        Form.FormShow();
        Form.LeaveState(gsRace);
        Start();
        Form.OmegaScreen1.SetDrawEnabled(draw);
        for (int i = 0; i < WarmUpTicks; ++i) Tick();
    }
    void Tick() {
        if (Form.GameState != gsRace && Form.GameState != gsCrash) {
            Form.LeaveState(Form.GameState);
            Form.LeaveState(gsRace);
            Start();
        }
        Form.Tick();
    }
    void* Renderer() { return FrameRecordRenderer(Form.OmegaScreen1); } // the SDL_Renderer

  private:
    static TAppOptions Options() {
        TAppOptions o;
        o.Headless = true;
        o.HasSeed = true;
        o.Seed = 7;
        o.RaceLevel = Level;
        o.Autopilot = true;
        return o;
    }
    void Start() {
        Form.RaceFlow->StartAtLevel(Level);
        if (!Opponents) Form.RaceData->LevelSettings.MaxEnemyCars = 0;
    }
    TApplication App;

  public:
    const bool Ok; // SDL started

  private:
    TForm1 Form;
    const bool Opponents;
};
