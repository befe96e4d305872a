// The error log "Log\errorlog.txt".
#include "core/CommonUnit.h"

void TCommon::LogError(const std::string&) {}
void TCommon::OpenErrorLog() {}
