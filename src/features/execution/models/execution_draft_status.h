#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The line under the tabs telling when the draft was stored last and by whom.
struct ExecutionDraftStatus
{
    bool saving = false;
    // On the clinic's clock.
    std::optional<QDateTime> updatedAt;
    QString updatedByName;
};

// The status a stored draft (`updated_at`, `updated_by_name`) gives; `now` stands in for a missing time.
ExecutionDraftStatus executionDraftStatusOf(const QJsonObject& draft, const std::optional<QDateTime>& now);
// None when nothing was stored yet.
std::optional<QString> executionDraftStatusLabel(const ExecutionDraftStatus& status);
// The line's icon: syncing while saving, the cloud with a tick once saved.
QString executionDraftStatusIcon(const ExecutionDraftStatus& status);

} // namespace oravela
