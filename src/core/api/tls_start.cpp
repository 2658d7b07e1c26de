#include "core/api/tls_start.h"

#include "core/async/joined_thread.h"

#include <QSslConfiguration>

namespace oravela {

const Provider<TlsStart> tlsStartProvider { "tlsStartProvider",
    [](ProviderScope&) { return std::make_unique<TlsStart>(); } };

TlsStart::TlsStart(QObject* parent)
    : QObject(parent)
{
}

TlsStart::~TlsStart() = default;

void TlsStart::begin()
{
    if (m_thread)
        return;
    // The end is told through this object's thread; an answer still posted when this goes is dropped with it.
    m_thread = std::make_unique<JoinedThread>(QStringLiteral("TlsStart"), [this] {
        QSslConfiguration::defaultConfiguration();
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_ready = true;
                Q_EMIT ready();
            },
            Qt::QueuedConnection);
    });
}

void TlsStart::whenReady(QObject* context, std::function<void()> then)
{
    if (m_ready) {
        then();
        return;
    }
    connect(this, &TlsStart::ready, context, std::move(then), Qt::SingleShotConnection);
    begin();
}

} // namespace oravela

#include "moc_tls_start.cpp"
