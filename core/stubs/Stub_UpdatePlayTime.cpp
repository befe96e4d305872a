// Stand-in until the level play clock exists: the play time stays as it is.
#include "core/CommonUnit.h"

void TCommon::UpdatePlayTime() {}
