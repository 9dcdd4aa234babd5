/*
 * Hands addresses to SDL and keeps a process-wide list of them.
 */
#include "services/OpenAddress.h"

#include <SDL.h>

#include "engine/Log.h"

namespace purrfall {

namespace {
bool recordOnlyNow = false;
std::vector<std::string> opened;
}  // namespace

void OpenAddress::SetRecordOnly(bool recordOnly) {
    recordOnlyNow = recordOnly;
}

const std::vector<std::string>& OpenAddress::Opened() {
    return opened;
}

void OpenAddress::ClearOpened() {
    opened.clear();
}

bool OpenAddress::Open(const std::string& address) {
    if (address.empty()) return false;
    // Recorded before the attempt, so an address that fails to open is listed too; in record-only
    // mode the call reports success here without reaching SDL.
    opened.push_back(address);
    if (recordOnlyNow) return true;
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Error("Cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace purrfall
