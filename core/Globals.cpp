/*
 * Defines the global game pointer, null at first, and a path string.
 */
#include "core/CommonUnit.h"

TCommon* Common = nullptr;
std::string AppPath;
