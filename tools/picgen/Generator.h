// The asset generator: paints every picture of the catalogue and lays out the files of the
// program folder (the form's pictures, the picture data files and the finale's point list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DtxFormat.h"
#include "platform/Graphics.h"
#include "shell/PictureCatalogue.h"
#include "shell/PreferencesPictures.h"

namespace picgen {

// The finished picture of one catalogue entry, at its catalogue size.
TSurface PaintPicture(const TPictureEntry& entry);
// The finished picture of the preferences dialog's picture of that index (PreferencesPic).
TSurface PaintPreferencesPicture(int index);

struct GeneratedFile {
    std::string Name; // relative to the program folder, as the game names it ("data\data10.dtx")
    std::vector<std::uint8_t> Bytes;
};

// Stamp points of the finale: the top-left corners of 60 x 60 stamps that together cover every
// non-white pixel of the picture through the brush's black pixels, sorted.
std::vector<TPoint> FinalePoints(const TSurface& picture, const TSurface& brush);
std::vector<std::uint8_t> EncodeFinalePoints(const std::vector<TPoint>& points);
std::vector<TPoint> DecodeFinalePoints(const std::vector<std::uint8_t>& bytes);

// The signature letters a generated picture file starts with (fixed per file, so that two
// runs give the same bytes).
TDtxSignature GeneratedLetters(int fileNumber);

// Every file of the program folder's pictures. The same inputs give the same bytes.
std::vector<GeneratedFile> GeneratePictureFiles();
// Writes them below the folder, making the sub-folders.
void WriteGeneratedFiles(const std::string& folder, const std::vector<GeneratedFile>& files);

// One sheet showing every picture with its container, index and name, for review.
TSurface ContactSheet();

} // namespace picgen
