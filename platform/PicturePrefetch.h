// Pictures decoded ahead of the start's own loading, on worker threads.
//
// The start loads its pictures one after another, each where its step needs it, and the
// decoding (PNG inflate, bitmap rows to 32-bit pixels) is most of the program's own time before
// the window shows. A prefetch reads and decodes the listed files in parallel while the start
// goes on; each loading step then takes its decoded picture instead of reading the file, in the
// same place of the start as before. Only the decoding moves: every write to a file (the picture
// files' signatures), every log entry and every random draw stays where the step makes it, and
// a file that fails to read or decode here is left to the step, which fails on it as it always
// did. A picture is taken once; a file changed since it was read is read again by the step.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

enum class TPrefetchKind {
    Png,    // a PNG picture
    Bitmap, // a picture data file: a bitmap whose two-byte signature is disguised
};

struct TPrefetchFile {
    std::string Name; // the game's own name, below the program folder (see ResolvePath)
    TPrefetchKind Kind;
};

class TPicturePrefetch {
  public:
    // Starts decoding the files below folder, in list order, on worker threads.
    TPicturePrefetch(const std::string& folder, std::vector<TPrefetchFile> files);
    // Waits for the workers; pictures not taken are freed.
    ~TPicturePrefetch();
    TPicturePrefetch(const TPicturePrefetch&) = delete;
    TPicturePrefetch& operator=(const TPicturePrefetch&) = delete;

    // The decoded picture of the named file, read from path, waiting for it if it is still being
    // decoded; nothing when the name was not listed, was taken already, failed, or when the file
    // at path is not the one read (another file, or written since).
    std::optional<TSurface> TakePng(const std::string& name, const std::string& path);
    std::optional<TDIB> TakeBitmap(const std::string& name, const std::string& path);

  private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// The start's one prefetch, if one runs; the loading steps ask it before they read a file.
// Installing nothing (or resetting) ends it.
void InstallPicturePrefetch(std::unique_ptr<TPicturePrefetch> prefetch);
TPicturePrefetch* PicturePrefetch();

// A PNG picture through the prefetch: the prefetched picture when there is one, else the file
// read now (throwing as LoadPngFile does).
TSurface LoadPngFilePrefetched(const std::string& name, const std::string& path);
// A picture data file's prefetched bitmap. Asked before the loader writes the file's signature,
// which makes the file one written since.
std::optional<TDIB> TakePrefetchedBitmap(const std::string& name, const std::string& path);
