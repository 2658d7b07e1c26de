#pragma once

#include <QString>

namespace oravela {

// The address a postcode lookup found; a part the service left out is the empty text.
struct CepLookupResult
{
    QString street;
    QString neighbourhood;
    QString city;
    QString state;
    // The municipality's IBGE code, when the service gave one.
    QString ibgeCode = {};
};

} // namespace oravela
