#pragma once

#include <QtGlobal>

#include <memory>

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace oravela {

// Readies Qt's TLS backend (its plugin, OpenSSL and OpenSSL's own start) on a thread of its own while the start-up
// goes on. The realtime socket asks for the default TLS configuration as it is made, just after the first frame,
// even for a plain address: on the UI thread that first ask cost some 29 M instructions. Qt guards that start with
// its own locks, so a socket made before the thread is done waits for it there. The destructor waits for the
// thread.
class TlsWarmUp
{
public:
    TlsWarmUp();
    ~TlsWarmUp();
    Q_DISABLE_COPY_MOVE(TlsWarmUp)

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace oravela
