/*
 * Reads the emitters out of the service's answer and picks the one an invoice goes through. An id
 * asked for is kept only if the list has it; otherwise the first emitter marked default is taken,
 * then the first of all, and an empty list gives none.
 */
#include "features/fiscal/models/emissor_choice.h"

#include <QJsonArray>

namespace oravela {

QList<EmissorSummary> emissoresFrom(const QJsonObject& answer)
{
    QList<EmissorSummary> emissores;
    // A missing or non-array value reads as an empty array, so the result is simply empty.
    for (const QJsonValue& item : answer.value(u"emissores").toArray()) {
        if (item.isObject())
            emissores.append(EmissorSummary::fromJson(item.toObject()));
    }
    return emissores;
}

std::optional<QString> defaultEmissorId(const QList<EmissorSummary>& emissores)
{
    for (const EmissorSummary& emissor : emissores) {
        if (emissor.isDefault)
            return emissor.id;
    }
    if (emissores.isEmpty())
        return std::nullopt;
    return emissores.first().id;
}

std::optional<QString> keptOrDefaultEmissorId(
    const QList<EmissorSummary>& emissores, const std::optional<QString>& asked)
{
    // With emitters A and B, B the default, asking for A keeps A, while asking for C or for none
    // gives B.
    if (emissorWithId(emissores, asked))
        return asked;
    return defaultEmissorId(emissores);
}

std::optional<EmissorSummary> emissorWithId(const QList<EmissorSummary>& emissores, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const EmissorSummary& emissor : emissores) {
        if (emissor.id == *id)
            return emissor;
    }
    return std::nullopt;
}

} // namespace oravela
