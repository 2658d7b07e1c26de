#pragma once

#include <QString>

#include <optional>

namespace oravela {

// What the address "/pacientes" may carry: a registration range, an initial order and the request to
// open the clinic's registration link at once.
struct PatientsRouteValues
{
    std::optional<QString> createdFrom;
    std::optional<QString> createdTo;
    std::optional<QString> sort;
    std::optional<QString> order;
    bool openRegistrationLink = false;
};

} // namespace oravela
