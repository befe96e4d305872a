/*
 * Holds one non-owning bundle pointer, so the installed bundle must outlive every use made through
 * Platform().
 */
#include "platform/Platform.h"

#include <stdexcept>

namespace {
TPlatform* current = nullptr;
}

void SetPlatform(TPlatform* platform) {
    current = platform;
}
bool HasPlatform() {
    return current != nullptr;
}

TPlatform& Platform() {
    if (current == nullptr) throw std::logic_error("no platform bundle installed");
    return *current;
}
