#include "sound/SoundUnit.h"

TSoundSystem* SoundSys = nullptr;

void TSoundSystem::PlaySound(const std::string&) {}
void TSoundSystem::StopSound(const std::string&) {}
