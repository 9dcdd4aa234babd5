// Loopback ports for tests. UnusedLoopbackPort: one that was free a moment ago (bound to port 0, read
// back, closed): nothing listens on it (for a client's refused connection), or a server started next can
// take it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace purrfall::test {

// A socket bound to a free loopback port, which port gets; not yet listening.
inline int BoundLoopbackSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

inline int UnusedLoopbackPort() {
    int port = 0;
    close(BoundLoopbackSocket(port));
    return port;
}

}  // namespace purrfall::test
