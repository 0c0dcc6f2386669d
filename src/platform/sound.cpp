// The sound component on SDL_mixer (see sound.h): chunks for the effects, one music stream for
// the modules (SDL_mixer plays XM through its MOD decoder), 32 mixing channels.
#include "platform/sound.h"

#include "platform/system.h"
#include "platform/trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace {

constexpr int MixChannels = 32;
constexpr int OutputRate = 44100;
constexpr int OutputChunk = 1024; // about 23 ms of latency

const char* const LoadError = "Error loading sound: ";
const char* const PlayError = "Error playing sound";
const char* const StopError = "Error stopping .mod sound buffer";
const char* const PathError = "Failed to create standard audio path. DirectX 8 may not be installed";

int MixVolume(int percent) {
    return (std::clamp(percent, 0, 100) * MIX_MAX_VOLUME + 50) / 100;
}

// A machine without sound is told once per run, however many components try.
void SaySilent(const char* reason) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "vorlatch: %s (%s); the game runs without sound\n", PathError, reason);
}

// A sound or module whose file cannot be read stays silent, and the game goes on. The first
// such file of a run is told in a message box; the rest only on standard error, so a missing
// folder does not bring a box for every sound.
void SayCannotLoad(const std::string& file) {
    static bool told = false;
    const std::size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    struct stat st;
    const bool folderMissing = stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
    const std::string text =
        std::string(LoadError) + file +
        (folderMissing ? ". The folder " + folder + " is missing: the game runs without sound."
                       : ". The game goes on without this sound.");
    if (told) {
        std::fprintf(stderr, "vorlatch: %s\n", text.c_str());
        return;
    }
    told = true;
    ShowMessage(text);
}

} // namespace

struct TOmegaSound3D::TImpl {
    struct TSound {
        std::string File;
        int Volume = 100;
        Mix_Chunk* Chunk = nullptr;
        bool Unreadable = false; // its file could not be loaded: it stays silent
        long Ticks = 0;          // the sound's length in game ticks
        long Started = -1;       // the tick of its last play
    };
    struct TModule {
        std::string File;
        Mix_Music* Music = nullptr;
        bool Unreadable = false;
    };
    std::map<std::string, TSound> Sounds;
    std::map<std::string, TModule> Modules;
    bool AudioUp = false;         // the SDL audio subsystem is ours to quit
    bool Open = false;            // the mixer has a device
    Mix_Music* Current = nullptr; // the module started last and not stopped since

    TSound& Sound(const std::string& name) {
        auto it = Sounds.find(name);
        if (it == Sounds.end()) throw std::runtime_error(PlayError);
        return it->second;
    }
    TModule& Module(const std::string& name, const char* error) {
        auto it = Modules.find(name);
        if (it == Modules.end()) throw std::runtime_error(error);
        return it->second;
    }
    void Halt(TModule& m) {
        if (m.Music && Current == m.Music) {
            Mix_HaltMusic();
            Current = nullptr;
        }
    }
};

namespace {
// How many 1/90 s ticks a loaded chunk sounds for, at the device's format.
long LengthInTicks(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return 0;
    const long frameBytes = long(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frameBytes <= 0) return 0;
    const long frames = long(chunk.alen) / frameBytes;
    return (frames * 90 + rate - 1) / rate;
}
} // namespace

TOmegaSound3D::TOmegaSound3D() : Impl(std::make_unique<TImpl>()) {}

TOmegaSound3D::~TOmegaSound3D() {
    if (Impl->Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, s] : Impl->Sounds)
            if (s.Chunk) Mix_FreeChunk(s.Chunk);
        for (auto& [name, m] : Impl->Modules)
            if (m.Music) Mix_FreeMusic(m.Music);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (Impl->AudioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TOmegaSound3D::CreateAudioPath() {
    if (Impl->Open) return;
    if (!Impl->AudioUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SaySilent(SDL_GetError());
            return;
        }
        Impl->AudioUp = true;
    }
    // Without the MOD decoder the effects still play; modules then fail to load, with a message.
    if ((Mix_Init(MIX_INIT_MOD) & MIX_INIT_MOD) == 0)
        std::fprintf(stderr, "vorlatch: SDL_mixer cannot play tracker modules (%s)\n", Mix_GetError());
    if (Mix_OpenAudio(OutputRate, MIX_DEFAULT_FORMAT, 2, OutputChunk) != 0) {
        SaySilent(Mix_GetError());
        Mix_Quit();
        return;
    }
    Impl->Open = true;
    Mix_AllocateChannels(MixChannels);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

void TOmegaSound3D::AddSound(const std::string& name, const std::string& file, int volumePercent) {
    TImpl::TSound& s = Impl->Sounds[name];
    if (s.Chunk) Mix_FreeChunk(s.Chunk);
    s = {file, volumePercent, nullptr, false};
}

void TOmegaSound3D::AddModule(const std::string& name, const std::string& file) {
    TImpl::TModule& m = Impl->Modules[name];
    if (m.Music) {
        Impl->Halt(m);
        Mix_FreeMusic(m.Music);
    }
    m = {file, nullptr, false};
}

void TOmegaSound3D::PlaySound(const std::string& name) {
    Trace("sound", name);
    TImpl::TSound& s = Impl->Sound(name);
    if (!Impl->Open) return;
    if (!s.Chunk) {
        if (s.Unreadable) return;
        s.Chunk = Mix_LoadWAV(s.File.c_str());
        if (!s.Chunk) {
            s.Unreadable = true;
            SayCannotLoad(s.File);
            return;
        }
        Mix_VolumeChunk(s.Chunk, MixVolume(s.Volume));
        s.Ticks = LengthInTicks(*s.Chunk);
    }
    s.Started = TraceTick();
    int channel = Mix_PlayChannel(-1, s.Chunk, 0);
    if (channel < 0) {
        // Every channel busy: the sound that has played longest gives way.
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, s.Chunk, 0);
        }
    }
    if (channel < 0) throw std::runtime_error(PlayError);
}

bool TOmegaSound3D::SoundPlaying(const std::string& name) const {
    auto it = Impl->Sounds.find(name);
    if (!Impl->Open || it == Impl->Sounds.end() || !it->second.Chunk) return false;
    // Counted in game ticks, not asked of the mixer: the mixer runs on real time, and a headless
    // run, much faster, must hear the same as a window to repeat its trace.
    const TImpl::TSound& sound = it->second;
    return sound.Started >= 0 && TraceTick() < sound.Started + sound.Ticks;
}

void TOmegaSound3D::SetSoundVolume(int percent) {
    for (auto& [name, s] : Impl->Sounds) {
        s.Volume = percent;
        if (s.Chunk) Mix_VolumeChunk(s.Chunk, MixVolume(percent));
    }
}

void TOmegaSound3D::StartMusic(const std::string& name) {
    Trace("music", "start " + name);
    TImpl::TModule& m = Impl->Module(name, PlayError);
    if (!Impl->Open) return;
    if (!m.Music) {
        if (m.Unreadable) return;
        m.Music = Mix_LoadMUS(m.File.c_str());
        if (!m.Music) {
            m.Unreadable = true;
            SayCannotLoad(m.File);
            return;
        }
    }
    if (Impl->Current == m.Music && Mix_PlayingMusic()) return;
    if (Mix_PlayMusic(m.Music, -1) != 0) throw std::runtime_error(PlayError);
    Impl->Current = m.Music;
}

void TOmegaSound3D::StopMusic(const std::string& name) {
    Trace("music", "stop " + name);
    TImpl::TModule& m = Impl->Module(name, StopError);
    if (Impl->Open) Impl->Halt(m);
}

void TOmegaSound3D::ReleaseMusic(const std::string& name) {
    Trace("music", "release " + name);
    TImpl::TModule& m = Impl->Module(name, StopError);
    if (!Impl->Open || !m.Music) return;
    Impl->Halt(m);
    Mix_FreeMusic(m.Music);
    m.Music = nullptr;
}

bool TOmegaSound3D::MusicPlaying(const std::string& name) const {
    auto it = Impl->Modules.find(name);
    if (!Impl->Open || it == Impl->Modules.end() || !it->second.Music) return false;
    return Impl->Current == it->second.Music && Mix_PlayingMusic();
}

bool TOmegaSound3D::AudioAvailable() const {
    return Impl->Open;
}
