#pragma once

// The program's one postcode lookup (`lookupCep`, failing with CepLookupException; its own short time-outs),
// for address fields of other features that fill them by rules of their own (sign-up, the fiscal address).
#include "features/patients/services/cep_lookup_exception.h"
#include "features/patients/services/cep_lookup_service.h"
