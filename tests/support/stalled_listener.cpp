/*
 * Opens loopback sockets at the system-call level to get a port that stalls its clients or refuses
 * them. The constructor binds, listens and, for a full queue, adds connections of its own; these
 * stay open until the destructor, since they are what keeps the queue full.
 */
#include "stalled_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace oravela::tests {

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int boundSocket(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // Port 0 lets the kernel pick a free one; getsockname then reads back which it chose. `port`
    // is written only on success.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A connection that completes into the accept queue (and is never accepted).
int filler(quint16 port)
{
    // Made non-blocking before connecting: once the queue is full, a blocking connect would hang
    // the constructor.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    return fd;
}

} // namespace

StalledListener::StalledListener(Mode mode)
{
    m_socket = boundSocket(m_port);
    if (m_socket < 0)
        return;
    if (::listen(m_socket, mode == Mode::QueueFull ? 0 : 64) != 0) {
        ::close(m_socket);
        // Back to -1, so isListening() answers false and the destructor does not close the
        // descriptor a second time.
        m_socket = -1;
        return;
    }
    if (mode == Mode::QueueFull) {
        // With a backlog of 0 the queue holds one connection; a few more make sure it is full.
        for (int i = 0; i < 3; ++i)
            m_fillers.push_back(filler(m_port));
    }
}

StalledListener::~StalledListener()
{
    for (const int fd : m_fillers)
        ::close(fd);
    if (m_socket >= 0)
        ::close(m_socket);
}

QUrl StalledListener::origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

quint16 StalledListener::closedPort()
{
    quint16 port = 0;
    // Bound but never listened on, then closed, which leaves a port number with no listener behind
    // it; 0 when binding failed.
    const int fd = boundSocket(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace oravela::tests
