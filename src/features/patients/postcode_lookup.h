#pragma once

// The program's one postcode lookup (`lookupCep`, failing with CepLookupException), for address fields of
// other features that fill them by rules of their own.
#include "features/patients/services/cep_lookup_exception.h"
#include "features/patients/services/cep_lookup_service.h"
