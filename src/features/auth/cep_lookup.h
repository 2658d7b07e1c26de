#pragma once

#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// What a postcode lookup tells of an address; each part empty when the service gave none.
struct CepAddress
{
    QString street;
    QString neighbourhood;
    QString city;
    QString state;
};

// The public postcode lookup: the address of an 8-digit postcode, or none when it is unknown or the
// lookup failed.
using CepLookup = std::function<QCoro::Task<std::optional<CepAddress>>(QString postcode)>;

// The patients module owns the real lookup; until it lands this answers none, so forms only lose the
// convenience of filled-in addresses. Tests give it answers.
extern const Provider<CepLookup> cepLookupProvider;

} // namespace oravela
