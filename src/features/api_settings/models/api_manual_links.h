#pragma once

#include <QString>

namespace oravela {

// Where the service publishes its API manual and the machine-readable description, on the API's own host.
namespace ApiManualLinks {

QString manualAddress();
QString openApiAddress();

} // namespace ApiManualLinks

} // namespace oravela
