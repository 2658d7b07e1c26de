#pragma once

#include "core/api/api_client_base.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The quick slots as the service keeps them: a location (path and query) or nullopt for an empty slot.
using QuickSlotList = QList<std::optional<QString>>;

// Sidebar preference and quick-slot endpoints of the signed-in user.
class SidebarEndpoints : public virtual ApiClientBase
{
public:
    // Answers {items, hidden}: menu keys in the saved order and the hidden ones.
    QCoro::Task<QJsonObject> getSidebarPreferences() const;
    QCoro::Task<QJsonObject> updateSidebarPreferences(const QStringList& items, const QStringList& hidden) const;

    // An answer without "slots" is an empty list; callers pad it to three slots.
    QCoro::Task<QuickSlotList> getQuickSlots() const;
    // Sends the slots as given, empty ones as null.
    QCoro::Task<QuickSlotList> updateQuickSlots(const QuickSlotList& quickSlots) const;
};

} // namespace oravela
