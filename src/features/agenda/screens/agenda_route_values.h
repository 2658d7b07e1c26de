/*
 * Carries the query values of the agenda route into the page as plain text, unparsed; a value the
 * route does not give stays nullopt, which a reader can tell from an empty one.
 */
#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The agenda route's query values, each taken unchanged.
struct AgendaRouteValues
{
    std::optional<QString> date {};
    std::optional<QString> status {};
    std::optional<QString> view {};
    std::optional<QString> from {};
    std::optional<QString> to {};
    std::optional<QString> patientId {};
    std::optional<QString> planId {};
    std::optional<QString> planItemId {};
    std::optional<QString> appointmentRequestId {};
    std::optional<QString> appointmentId {};
    std::optional<QString> offerSlotId {};
};

} // namespace oravela
