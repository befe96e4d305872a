// The sound generator: synthesises the game's effects and composes its music into the program
// folder's "Sound" folder; with --config it also lays out a default "config.txt" naming them, but
// only where none exists yet, so a player's options are never replaced.
//
//   veltrix_soundgen <program folder>
//   veltrix_soundgen --config <program folder>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Effects.h"
#include "Encoders.h"
#include "Music.h"
#include "SoundCatalogue.h"
#include "sound/SoundUnit.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// "\Sound\glow.ogg" below the program folder.
fs::path FileIn(const fs::path& folder, const char* value) {
    std::string relative = value;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Joining a path that starts with a slash would discard the folder, or on Windows all but its
    // drive, so the leading slashes must go.
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    return folder / relative;
}

void WriteEffect(const fs::path& folder, std::size_t index, Signal (*make)(Rng&)) {
    const GeneratedSound& sound = GeneratedEffects.at(index);
    // Each effect has its own generator seeded from its index, so changing one effect leaves the
    // random numbers of the others as they were.
    Rng rng(0x5E1F0000u + index);
    const Signal samples = make(rng);
    // Multiplies before dividing, since 180 / 1000 alone would already be 0 in whole numbers.
    const std::size_t expected = std::size_t(sound.LengthMs) * EffectRate / 1000;
    // Thrown before the file is opened, so an effect of the wrong length never replaces an
    // existing file.
    if (samples.size() != expected) throw std::logic_error(std::string(sound.Item) + ": wrong length");
    const fs::path path = FileIn(folder, sound.File);
    // The extension in the catalogue alone picks the encoder; "explosive2.wav" is the one effect
    // that takes this branch.
    if (path.extension() == ".wav")
        WriteWav(path.string(), samples, EffectRate);
    else
        WriteOggVorbis(path.string(), samples, EffectRate, 0.5f, 0x7E170000u + std::uint32_t(index));
}

void WriteMusic(const fs::path& folder) {
    const char* titles[] = {"Dunes", "Lagoon", "Ember"};
    // Titles, MusicTable and GeneratedMusic are matched by position, so a track must stand at the
    // same index in all three. That index is also its style and varies its seed.
    for (std::size_t i = 0; i < GeneratedMusic.size(); ++i) {
        const TrackPlan plan{titles[i], 0xBEA7000u + i, MusicTable[i].Duration, MusicTable[i].FileSize,
                             int(i)};
        // The length stands in both tables; a mismatch stops the run before this track is
        // composed, but tracks already written stay.
        if (plan.LengthMs != GeneratedMusic[i].LengthMs)
            throw std::logic_error("music catalogue and table differ");
        const std::vector<std::uint8_t> bytes = ComposeTrack(plan);
        std::ofstream out(FileIn(folder, GeneratedMusic[i].File), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Also catches a file that could not be opened, because writing to it leaves the stream
        // failed.
        if (!out) throw std::runtime_error(std::string("cannot write ") + GeneratedMusic[i].File);
    }
}

// The built-in options with every generated sound named, lines ended by CR LF.
void WriteDefaultConfig(const fs::path& folder) {
    const fs::path path = folder / "config.txt";
    if (fs::exists(path)) return;
    // Binary, because text mode on Windows would turn the written CR LF into CR CR LF.
    std::ofstream out(path, std::ios::binary);
    const auto line = [&](const std::string& text) { out << text << "\r\n"; };
    for (const char* text :
         {"[= Game Options =]", "", "FullScreen=True", "ColorDepth=default", "PauseTime=200",
          "MusicVolume=60", "SoundEffectsVolume=80", "CurPlayer=", "", "[= Sound System =]", ""})
        line(text);
    // The values keep the catalogue's backslashes; only FileIn converts them, for the generator's
    // own use.
    for (const GeneratedSound& s : GeneratedMusic)
        line(std::string(s.Item) + "=" + s.File);
    for (const GeneratedSound& s : GeneratedEffects)
        line(std::string(s.Item) + "=" + s.File);
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

// Returns 0 on success, 1 when an exception ends the work and 2 for wrong arguments.
int main(int argc, char** argv) {
    try {
        const bool config = argc == 3 && std::strcmp(argv[1], "--config") == 0;
        if (argc != 2 && !config) {
            std::cerr << "usage: veltrix_soundgen [--config] <program folder>\n";
            return 2;
        }
        const fs::path folder = argv[argc - 1];
        fs::create_directories(folder);
        if (config) {
            WriteDefaultConfig(folder);
            return 0;
        }
        // Opening an output file does not create its folder, so this must come before the first
        // effect.
        fs::create_directories(folder / "Sound");
        // The number is the position in GeneratedEffects and must fit the function beside it.
        // After a reordering there, only a differing length would reveal a wrong pair.
        WriteEffect(folder, 0, LandingBump);
        WriteEffect(folder, 1, WoodenCrack);
        WriteEffect(folder, 2, BombBlast);
        WriteEffect(folder, 3, Glow);
        WriteEffect(folder, 4, RisingRumble);
        WriteEffect(folder, 5, BuzzingSaw);
        WriteEffect(folder, 6, FinaleBlast);
        WriteMusic(folder);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "veltrix_soundgen: " << e.what() << "\n";
        return 1;
    }
}
