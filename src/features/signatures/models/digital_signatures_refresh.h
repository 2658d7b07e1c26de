#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

namespace oravela {

// Told whenever a signature request was created or deleted; the lists that show requests reload on it.
class DigitalSignaturesRefresh : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    int count() const { return m_count; }
    void bump()
    {
        ++m_count;
        notifyChanged();
    }

private:
    int m_count = 0;
};

extern const Provider<DigitalSignaturesRefresh> digitalSignaturesRefreshProvider;

} // namespace oravela
