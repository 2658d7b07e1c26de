#pragma once

#include "core/api/call_options.h"
#include "core/api/request_failure.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QNetworkReply;

namespace oravela {

// The connect, send and receive time-outs of one reply, told apart by where the reply stands: connecting
// until the request starts to leave, sending while its body is uploaded (restarted by every chunk that
// leaves), receiving once the request is out (restarted by every chunk of the answer). When a limit passes
// the reply is aborted and expired() names the kind. Lives as a child of the reply.
class ReplyTimeouts : public QObject
{
    Q_OBJECT

public:
    // `uploads`: the request has a body to upload.
    ReplyTimeouts(QNetworkReply* reply, const CallOptions& options, bool uploads);

    std::optional<RequestFailure::Kind> expired() const { return m_expired; }

private:
    enum class Phase { Connecting, Sending, Receiving };

    void enter(Phase phase);
    void expire();

    QNetworkReply* m_reply;
    CallOptions m_options;
    Phase m_phase = Phase::Connecting;
    QTimer m_timer;
    std::optional<RequestFailure::Kind> m_expired;
};

} // namespace oravela
