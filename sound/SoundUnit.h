// The sound system: named sound effects and the background-music playlist.
#pragma once

#include <string>

class TSoundSystem {
  public:
    void PlaySound(const std::string& soundName);
    void StopSound(const std::string& soundName);
};

extern TSoundSystem* SoundSys;
