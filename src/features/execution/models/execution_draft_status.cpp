#include "features/execution/models/execution_draft_status.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

namespace oravela {

ExecutionDraftStatus executionDraftStatusOf(const QJsonObject& draft, const std::optional<QDateTime>& now)
{
    const std::optional<QDateTime> stored = serviceClinicTime(draft.value(u"updated_at"));
    return { false, stored ? stored : now, readText(draft, u"updated_by_name") };
}

std::optional<QString> executionDraftStatusLabel(const ExecutionDraftStatus& status)
{
    if (status.saving)
        return QStringLiteral("Salvando…");
    if (!status.updatedAt)
        return std::nullopt;
    QString label = QStringLiteral("Em andamento salvo");
    if (!status.updatedByName.trimmed().isEmpty())
        label += QStringLiteral(" por ") + status.updatedByName.trimmed();
    return label + QStringLiteral(" às ") + status.updatedAt->toString(QStringLiteral("HH:mm"))
        + QStringLiteral(" — outra pessoa pode continuar de outro computador");
}

QString executionDraftStatusIcon(const ExecutionDraftStatus& status)
{
    return status.saving ? QStringLiteral("sync") : QStringLiteral("cloud_done");
}

} // namespace oravela
