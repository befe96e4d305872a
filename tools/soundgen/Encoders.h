// Writers of the generated sounds: 16-bit PCM WAV and Ogg Vorbis (mono).
#pragma once

#include <string>

#include "Dsp.h"

namespace soundgen {

void WriteWav(const std::string& path, const Signal& samples, int rate);
void WriteOggVorbis(const std::string& path, const Signal& samples, int rate, float quality,
                    std::uint32_t serial);

} // namespace soundgen
