// Opening an outside address (a web page, a mail link, a store page) with the desktop's handler.
// Every address asked for is also remembered, in order (Opened): the driver's "urls" state reads it. With
// SetRecordOnly(true) (headless runs) nothing is opened at all. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace purrfall {

class OpenAddress {
public:
    // False when the address is empty or the desktop could not open it (logged).
    static bool Open(const std::string& address);
    static void SetRecordOnly(bool recordOnly);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace purrfall
