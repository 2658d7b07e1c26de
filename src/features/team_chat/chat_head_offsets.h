#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"

#include <QHash>
#include <QPointF>
#include <QString>

namespace oravela {

// Positions of the chat heads of one dock (distance from the right and bottom edges), kept for the run
// only and forgotten at restart.
class ChatHeadOffsets : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    const QHash<QString, QPointF>& offsets() const { return m_offsets; }
    void set(const QString& chatHeadId, QPointF offset);

private:
    QHash<QString, QPointF> m_offsets;
};

extern const Provider<ProviderFamily<ChatHeadOffsets>> chatHeadOffsetsProvider;

} // namespace oravela
