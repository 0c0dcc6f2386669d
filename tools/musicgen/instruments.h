// The instruments of our music, synthesised as tracker samples: drums as one-shots, sustained
// tones as seamless loops (whole numbers of cycles), each tuned and given its envelope. Times
// are given in seconds and turned into ticks for the tempo of the piece that uses them.
#pragma once

#include "xm_writer.h"

namespace music {

// Drums, played at middle C.
xm::TInstrument Kick(int bpm);
xm::TInstrument SoftKick(int bpm);
xm::TInstrument Snare(int bpm);
xm::TInstrument Rim(int bpm);
xm::TInstrument ClosedHat(int bpm);
xm::TInstrument OpenHat(int bpm);
xm::TInstrument Shaker(int bpm);
xm::TInstrument Crash(int bpm);

// Tones.
xm::TInstrument PluckBass(int bpm); // bright, punchy, for driving eighths
xm::TInstrument SoftBass(int bpm);  // round and warm
xm::TInstrument Lead(int bpm);      // bright detuned square and saw with vibrato
xm::TInstrument SoftLead(int bpm);  // flute-like, breathy vibrato
xm::TInstrument Pad(int bpm);       // warm chorus of detuned saws
xm::TInstrument Strings(int bpm);   // the pad with a slow bow
xm::TInstrument Piano(int bpm);     // electric piano, rings and fades on its own
xm::TInstrument Pluck(int bpm);     // short filtered pluck for fast arpeggios

} // namespace music
