#pragma once

#include <QUrl>

#include <vector>

namespace oravela::tests {

// A loopback port that never answers, for the transport's time-outs. Two modes:
// - QueueFull: the listening socket's accept queue is full, so the kernel drops a client's connection
//   attempt and connecting never completes (a connect time-out);
// - NeverRead: connections complete but nothing is ever read or written, so a large upload stalls (a send
//   time-out) and a small request waits for an answer forever (a receive time-out).
class StalledListener
{
public:
    enum class Mode { QueueFull, NeverRead };

    explicit StalledListener(Mode mode);
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    bool isListening() const { return m_socket >= 0; }
    QUrl origin() const;

    // A loopback port where nothing listens (connections are refused).
    static quint16 closedPort();

private:
    int m_socket = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace oravela::tests
