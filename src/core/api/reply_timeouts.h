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
// leaves; without a send limit of its own, a silence as long as the receive limit), receiving once the
// request is out (restarted by every chunk of the answer); besides, the whole
// answer must come within its own limit from the moment the request is out. When a limit passes the reply
// is aborted and expired() names the kind. Lives as a child of the reply.
class ReplyTimeouts : public QObject
{
    Q_OBJECT

public:
    enum class Upload {
        none, // no body at all
        // A write with an empty body: Qt says nothing between starting to connect and the answer, so the
        // wait counts as the answer's (the longer of the two limits, the request taken as sent).
        silent,
        body,
    };

    ReplyTimeouts(QNetworkReply* reply, const CallOptions& options, Upload upload);

    std::optional<RequestFailure::Kind> expired() const { return m_expired; }
    // The whole request had left this computer: the service may have acted on it.
    bool requestSent() const { return m_phase == Phase::Receiving || m_upload == Upload::silent; }

private:
    enum class Phase { Connecting, Sending, Receiving };

    void enter(Phase phase);
    std::chrono::milliseconds limitOf(Phase phase) const;
    void expire();

    QNetworkReply* m_reply;
    CallOptions m_options;
    Upload m_upload;
    Phase m_phase = Phase::Connecting;
    QTimer m_timer;
    QTimer m_answerDeadline;
    std::optional<RequestFailure::Kind> m_expired;
};

// Neither finished nor failed. A reply whose failure is already reported finishes on its own: aborting it
// as well would report a second failure, which Qt refuses with a warning.
bool replyStillRunning(const QNetworkReply& reply);
// Aborts a reply that is still running, and only then; what the network thread sends it afterwards is dropped.
void abortReply(QNetworkReply* reply);
// Ends a reply that has not finished, at once and once: a running one is aborted; one whose failure was
// reported while its finish is still on the way (a busy machine's turn between the two) is told finished now,
// which an abort would answer with a second failure.
void endReply(QNetworkReply* reply);

} // namespace oravela
