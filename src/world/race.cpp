// The race object's services and the race clock (see race.h).
#include "world/race.h"

#include "platform/image_list.h"
#include "platform/sound.h"
#include "shell/key_state.h"

// The race that race sprites reach. The constructor sets it and the destructor clears it only
// while it still points at this race, so destroying an older race never clears a newer one.
TRace* Race = nullptr;

TRace::TRace(TOmegaSprite& engine, TOmegaImageList& images, TOmegaImageList& menuImages, TOmegaSound3D& sound,
             TTimer& raceTimer, TKeyState& keys, TStateHost& host)
    : Engine(engine), Images(images), MenuImages(menuImages), Sound(sound), RaceTimer(raceTimer), Keys(keys),
      Host(host) {
    Race = this;
}

TRace::~TRace() {
    if (Race == this) Race = nullptr;
}

void TRace::PlaySound(const std::string& name) {
    Sound.PlaySound(name);
}

bool TRace::SoundPlaying(const std::string& name) const {
    return Sound.SoundPlaying(name);
}

TOmegaImageItem* TRace::Image(const std::string& name) const {
    return Images.Find(name);
}

// Adds ten seconds and carries into the minutes: 1:55 has 55 seconds, which is not under 50, so it
// becomes 2:05.
void TRace::AddFuelTime() {
    if (RaceClock.Seconds < 50) {
        RaceClock.Seconds += 10;
    } else {
        RaceClock.Minutes += 1;
        RaceClock.Seconds -= 50;
    }
}

bool TRace::ClockStep() {
    TRaceClock& c = RaceClock;
    if (c.Hundredths > 0) {
        c.Hundredths -= 1;
    } else if (c.Seconds > 0) {
        // The sound plays once per second while 0:10 to 0:01 remain, on the step that takes the
        // hundredths from 0 back to 99.
        if (c.Minutes == 0 && c.Seconds <= 10) PlaySound("time");
        c.Seconds -= 1;
        c.Hundredths = 99;
    } else if (c.Minutes > 0) {
        c.Minutes -= 1;
        c.Seconds = 59;
        c.Hundredths = 99;
    } else {
        return true;
    }
    return false;
}

int TRace::ClockMs() const {
    // For example, 1:20.00 gives 60000 + 20000 = 80000 ms.
    return 10 * RaceClock.Hundredths + 1000 * RaceClock.Seconds + 60000 * RaceClock.Minutes;
}
