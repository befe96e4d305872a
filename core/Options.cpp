// The options file "config.txt".
#include "core/CommonUnit.h"

void TCommon::GetWriteOptionsItem(const std::string&, const std::string&, std::string& value, int) { value.clear(); }
std::string TCommon::ReadOptionsItem(const std::string& name) {
    std::string value;
    GetWriteOptionsItem(name, "", value, OPT_READ);
    return value;
}
void TCommon::LoadGameOptions() {}
void TCommon::SaveGameOptions() {}
