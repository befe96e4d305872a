// The window painter's parts, shared with the screens: the framed panel and the buttons.
#pragma once

#include <string>

#include "tools/picgen/Canvas.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"

namespace picgen {

// The window frame over the whole canvas (white outside it), with an optional title.
void DrawWindowFrame(Canvas& c, const std::string& title, int titleSize);
// A button plate with its label, in its normal or lit look.
void DrawButton(Canvas& c, float x0, float y0, float w, float h, const std::string& label, ButtonLook look,
                int fontSize = 0);
TextStyle ButtonTextStyle(ButtonLook look, int size);

} // namespace picgen
