// The sound component: named sound effects and named tracker modules, loaded on first use and
// played through one stereo audio path of 32 channels. Without an audio device the game runs
// silent: every call still traces, and nothing else happens.
#pragma once

#include <memory>
#include <string>

class TOmegaSound3D {
  public:
    TOmegaSound3D();
    // Stops everything, frees every sound and module and closes the audio device.
    ~TOmegaSound3D();
    TOmegaSound3D(const TOmegaSound3D&) = delete;
    TOmegaSound3D& operator=(const TOmegaSound3D&) = delete;

    // Opens the audio device (stereo, 32 channels). When no device can be opened the component
    // says so once on standard error and stays silent; it does not throw for that.
    void CreateAudioPath();

    // Adds a sound effect to the list; `file` is relative to the current directory and read on
    // first play. `volumePercent` is the sound's loudness in percent of full.
    void AddSound(const std::string& name, const std::string& file, int volumePercent);
    // Adds a tracker module (XM) to the list; read on first start.
    void AddModule(const std::string& name, const std::string& file);

    // Plays the sound once from its start on a free channel (the longest-playing one when all are
    // busy), traced as "sound NAME". A sound whose file cannot be read stays silent for the rest
    // of the run: the first such file of a run is told in a message box ("Error loading sound:
    // FILE ..."), later ones on standard error. Throws "Error playing sound" when it cannot be
    // played or the name is not in the list.
    void PlaySound(const std::string& name);
    // Whether a play of that sound is still sounding.
    bool SoundPlaying(const std::string& name) const;
    // Gives every sound of the list the volume `percent` (0..100); modules keep theirs.
    void SetSoundVolume(int percent);

    // Starts the module looping (loading it on first use), traced as "music start NAME". A module
    // already playing goes on undisturbed. An unreadable file as for PlaySound.
    void StartMusic(const std::string& name);
    // Stops the module if it is playing, traced as "music stop NAME".
    void StopMusic(const std::string& name);
    // Stops the module and frees what it holds, traced as "music release NAME".
    void ReleaseMusic(const std::string& name);
    // Whether that module is the one playing now.
    bool MusicPlaying(const std::string& name) const;

    // Whether sound reaches a device (false before CreateAudioPath and when running silent).
    bool AudioAvailable() const;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
