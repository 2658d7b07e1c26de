#pragma once

#include "core/api/secure_store.h"
#include "core/api/shared_result.h"

#include <QStringList>
#include <qcoro/qcorosignal.h>

namespace oravela::tests {

// A secure store in memory whose reads wait until release(), to show what happens while one is under way.
class HeldSecureStore : public MemorySecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        asked.append(key);
        if (!released)
            co_await qCoro(&m_release, &SharedResultSignal::done);
        co_return co_await MemorySecureStore::read(key);
    }

    void release()
    {
        released = true;
        Q_EMIT m_release.done();
    }

    bool released = false;
    QStringList asked; // the keys of the reads, in order

private:
    SharedResultSignal m_release;
};

} // namespace oravela::tests
