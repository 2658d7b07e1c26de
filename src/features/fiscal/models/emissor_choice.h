#pragma once

#include "features/fiscal/models/fiscal_settings.h"

#include <QList>

#include <optional>

namespace oravela {

QList<EmissorSummary> emissoresFrom(const QJsonObject& answer);
// The emitter marked default, else the first; none for an empty list.
std::optional<QString> defaultEmissorId(const QList<EmissorSummary>& emissores);
// `asked` while the list holds it, else the default one.
std::optional<QString> keptOrDefaultEmissorId(
    const QList<EmissorSummary>& emissores, const std::optional<QString>& asked);
std::optional<EmissorSummary> emissorWithId(const QList<EmissorSummary>& emissores, const std::optional<QString>& id);

} // namespace oravela
