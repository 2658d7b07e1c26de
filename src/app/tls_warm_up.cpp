/*
 * Runs a first request for Qt's default TLS configuration on a worker thread.
 */
#include "app/tls_warm_up.h"

#include <QSslConfiguration>
#include <QThread>

namespace oravela {

TlsWarmUp::TlsWarmUp()
    : m_thread(QThread::create([] { QSslConfiguration::defaultConfiguration(); }))
{
    m_thread->setObjectName(QStringLiteral("TlsWarmUp"));
    m_thread->start();
}

// Destroying a QThread that still runs is fatal, so the wait must come before m_thread frees it.
TlsWarmUp::~TlsWarmUp() { m_thread->wait(); }

} // namespace oravela
