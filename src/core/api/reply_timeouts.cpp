#include "core/api/reply_timeouts.h"

#include <QEvent>
#include <QNetworkReply>

#include <algorithm>

namespace oravela {

ReplyTimeouts::ReplyTimeouts(QNetworkReply* reply, const CallOptions& options, Upload upload)
    : QObject(reply)
    , m_reply(reply)
    , m_options(options)
    , m_upload(upload)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyTimeouts::expire);
    m_answerDeadline.setSingleShot(true);
    connect(&m_answerDeadline, &QTimer::timeout, this, &ReplyTimeouts::expire);
    // "Request sent" comes once the head is out, while a body may still be uploading: a request with a body
    // is sent only when its upload progress reaches the total.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_phase == Phase::Receiving || sent <= 0)
            return;
        enter(total > 0 && sent >= total ? Phase::Receiving : Phase::Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_upload != Upload::body)
            enter(Phase::Receiving);
        else if (m_phase == Phase::Connecting)
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    connect(reply, &QNetworkReply::finished, &m_answerDeadline, &QTimer::stop);
    enter(Phase::Connecting);
}

std::chrono::milliseconds ReplyTimeouts::limitOf(Phase phase) const
{
    switch (phase) {
    case Phase::Connecting:
        return m_upload == Upload::silent ? std::max(m_options.connect, m_options.receive) : m_options.connect;
    case Phase::Sending:
        // Without a send limit the upload may take as long as it needs, but a body that stops leaving
        // altogether (a line gone dead mid-upload) may be silent only as long as an answer may be.
        return m_options.send.count() > 0 ? m_options.send : m_options.receive;
    case Phase::Receiving:
        return m_options.receive;
    }
    return std::chrono::milliseconds(0);
}

// Entering a phase (again) restarts its limit: a phase's limit is the longest silence allowed in it.
void ReplyTimeouts::enter(Phase phase)
{
    // Aborting may still report progress: the phase stays the one that ran out.
    if (m_expired)
        return;
    // Calls without a receive limit wait as long as it takes.
    if (phase == Phase::Receiving && m_phase != Phase::Receiving && m_options.receive.count() > 0)
        m_answerDeadline.start(std::max(m_options.answer, m_options.receive));
    m_phase = phase;
    const std::chrono::milliseconds limit = limitOf(phase);
    if (limit.count() > 0)
        m_timer.start(limit);
    else
        m_timer.stop();
}

void ReplyTimeouts::expire()
{
    // A reply that already failed ends with its own reason.
    if (!replyStillRunning(*m_reply))
        return;
    switch (m_phase) {
    case Phase::Connecting:
        m_expired = m_upload == Upload::silent ? RequestFailure::Kind::ReceiveTimeout
                                               : RequestFailure::Kind::ConnectionTimeout;
        break;
    case Phase::Sending:
        m_expired = RequestFailure::Kind::SendTimeout;
        break;
    case Phase::Receiving:
        m_expired = RequestFailure::Kind::ReceiveTimeout;
        break;
    }
    abortReply(m_reply);
}

namespace {

// Set on a reply this program ends: what the network thread already sent it, or sends before it hears of the
// end (the answer, the failure that came with it, its finish), is dropped, so the reply ends once. Qt would
// report that failure as a second one.
class EndedReplyFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MetaCall; }
};

void dropWhatIsOnItsWay(QNetworkReply* reply) { reply->installEventFilter(new EndedReplyFilter(reply)); }

} // namespace

bool replyStillRunning(const QNetworkReply& reply)
{
    return !reply.isFinished() && reply.error() == QNetworkReply::NoError;
}

void abortReply(QNetworkReply* reply)
{
    if (!replyStillRunning(*reply))
        return;
    dropWhatIsOnItsWay(reply);
    reply->abort();
}

void endReply(QNetworkReply* reply)
{
    if (replyStillRunning(*reply)) {
        abortReply(reply);
    } else if (!reply->isFinished()) {
        dropWhatIsOnItsWay(reply);
        Q_EMIT reply->finished();
    }
}

} // namespace oravela

#include "moc_reply_timeouts.cpp"
