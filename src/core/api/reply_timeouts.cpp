#include "core/api/reply_timeouts.h"

#include <QNetworkReply>

namespace oravela {

ReplyTimeouts::ReplyTimeouts(QNetworkReply* reply, const CallOptions& options, bool uploads)
    : QObject(reply)
    , m_reply(reply)
    , m_options(options)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyTimeouts::expire);
    // "Request sent" comes once the head is out, while a body may still be uploading: a request with a body
    // is sent only when its upload progress reaches the total.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_phase == Phase::Receiving || sent <= 0)
            return;
        enter(total > 0 && sent >= total ? Phase::Receiving : Phase::Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this, uploads] {
        if (!uploads)
            enter(Phase::Receiving);
        else if (m_phase == Phase::Connecting)
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    enter(Phase::Connecting);
}

// Entering a phase (again) restarts its limit: a phase's limit is the longest silence allowed in it.
void ReplyTimeouts::enter(Phase phase)
{
    m_phase = phase;
    std::chrono::milliseconds limit { 0 };
    switch (phase) {
    case Phase::Connecting:
        limit = m_options.connect;
        break;
    case Phase::Sending:
        limit = m_options.send;
        break;
    case Phase::Receiving:
        limit = m_options.receive;
        break;
    }
    if (limit.count() > 0)
        m_timer.start(limit);
    else
        m_timer.stop();
}

void ReplyTimeouts::expire()
{
    switch (m_phase) {
    case Phase::Connecting:
        m_expired = RequestFailure::Kind::ConnectionTimeout;
        break;
    case Phase::Sending:
        m_expired = RequestFailure::Kind::SendTimeout;
        break;
    case Phase::Receiving:
        m_expired = RequestFailure::Kind::ReceiveTimeout;
        break;
    }
    m_reply->abort();
}

} // namespace oravela

#include "moc_reply_timeouts.cpp"
