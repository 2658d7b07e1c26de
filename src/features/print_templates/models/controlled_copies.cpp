/*
 * Reads the number of controlled copies out of the organisation answer and builds the settings
 * section that stores a new number. The section read is kept whole, so it can be passed back with
 * one key changed.
 */
#include "features/print_templates/models/controlled_copies.h"

#include "core/api/request_failure.h"
#include "core/api/result_readers.h"
#include "core/json/json_read.h"

namespace oravela {

ControlledCopies readControlledCopies(const QJsonObject& reply)
{
    const QJsonObject organization = requireObject(reply.value(u"organization"), QStringLiteral("organization"));
    ControlledCopies read;
    const QJsonValue settings = organization.value(u"settings");
    const QJsonValue prescriptions = settings.toObject().value(u"prescriptions");
    // Without a prescriptions section the defaults stand: one copy and an empty object.
    if (!settings.isObject() || !prescriptions.isObject())
        return read;
    read.prescriptions = prescriptions.toObject();
    const QJsonValue copies = read.prescriptions.value(u"controlled_copies");
    if (copies.isUndefined() || copies.isNull())
        return read;
    if (!copies.isDouble())
        throw ResponseTypeError(QStringLiteral("O número de vias da receita controlada é inválido."));
    // Counts other than 2 fall back to one copy: 0 and 3 both give 1.
    read.copies = jsonWholePart(copies) == 2 ? 2 : 1;
    return read;
}

QJsonObject controlledCopiesSection(QJsonObject prescriptions, int copies)
{
    // The object came by value, so the caller's copy keeps its old count.
    prescriptions.insert(QStringLiteral("controlled_copies"), copies);
    return QJsonObject { { QStringLiteral("prescriptions"), prescriptions } };
}

} // namespace oravela
