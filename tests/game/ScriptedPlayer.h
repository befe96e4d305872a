// The scripted player is shared with the level bot and lives in tools/levelbot/.
#pragma once

#include "tools/levelbot/ScriptedPlayer.h"
