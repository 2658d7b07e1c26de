#include "features/execution/models/execution_composition.h"

#include <QJsonArray>

#include <stdexcept>

namespace oravela {

namespace {

// A list whose every element must be a map.
JsonList executionStrictMaps(const QJsonValue& value, const char* what)
{
    JsonList maps;
    if (value.isUndefined() || value.isNull())
        return maps;
    if (!value.isArray())
        throw std::runtime_error(std::string("composição ilegível: ") + what);
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            throw std::runtime_error(std::string("composição ilegível: ") + what);
        maps.append(element.toObject());
    }
    return maps;
}

std::optional<QJsonObject> executionOptionalMap(const QJsonValue& value)
{
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

} // namespace

JsonList executionMapList(const QJsonValue& value)
{
    JsonList maps;
    for (const QJsonValue& element : value.toArray())
        if (element.isObject())
            maps.append(element.toObject());
    return maps;
}

ExecutionComposition readExecutionComposition(const QJsonObject& reply)
{
    ExecutionComposition composition;
    composition.procedure = executionOptionalMap(reply.value(u"procedure"));
    composition.supplies = executionStrictMaps(reply.value(u"supplies"), "supplies");
    for (const QJsonObject& supply : composition.supplies) {
        executionStrictMaps(supply.value(u"lots"), "lots");
        for (const QJsonObject& component : executionMapList(supply.value(u"kit_components")))
            executionStrictMaps(component.value(u"lots"), "lots");
    }
    composition.alreadyConsumedToday = executionOptionalMap(reply.value(u"already_consumed_today"));
    composition.dosageHistory = executionStrictMaps(reply.value(u"dosage_history"), "dosage_history");
    composition.procedureHistory = executionMapList(reply.value(u"procedure_history"));
    composition.triageTemplates = executionMapList(reply.value(u"triage_templates"));
    composition.evolutionTemplates = executionMapList(reply.value(u"evolution_templates"));
    composition.planLinked = reply.value(u"plan_linked").toBool();
    composition.plan = executionOptionalMap(reply.value(u"plan"));
    composition.compositionEdited = reply.value(u"composition_edited").toBool();
    composition.compositionEditedInPlan = reply.value(u"composition_edited_in_plan").toBool();
    composition.draft = executionOptionalMap(reply.value(u"execution_draft"));
    composition.photos = executionMapList(reply.value(u"execution_photos"));
    composition.dayTriage = reply.value(u"day_triage");
    return composition;
}

} // namespace oravela
