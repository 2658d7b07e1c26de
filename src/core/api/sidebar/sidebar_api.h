#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The quick slots as the service keeps them: a location (path and query) or nullopt for an empty slot.
using QuickSlotList = QList<std::optional<QString>>;

// Sidebar preference and quick-slot calls of the signed-in user.
class SidebarApi final
{
public:
    explicit SidebarApi(HttpClient& http);

    // Answers {items, hidden}: menu keys in the saved order and the hidden ones.
    QCoro::Task<QJsonObject> getSidebarPreferences() const;
    QCoro::Task<QJsonObject> updateSidebarPreferences(const QStringList& items, const QStringList& hidden) const;

    // An answer without "slots" is an empty list; callers pad it to three slots.
    QCoro::Task<QuickSlotList> getQuickSlots() const;
    // Sends the slots as given, empty ones as null.
    QCoro::Task<QuickSlotList> updateQuickSlots(const QuickSlotList& quickSlots) const;

private:
    ApiCaller m_api;
};

extern const Provider<SidebarApi> sidebarApiProvider;

} // namespace oravela
