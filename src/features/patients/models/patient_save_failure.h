#pragma once

#include <QString>

#include <exception>

namespace oravela {

// The notice of a failed patient save (or photo change). The service's own message when it sent one that may
// be shown; the form's "check the data" sentence only where the service judged the data (400, 422); any
// other failure names its own cause after `context` ("Não foi possível salvar o paciente: Erro no
// servidor…"), so a dead service, a time-out or a 5xx never read as a typing mistake.
QString patientSaveFailureText(std::exception_ptr error, const QString& checkData, const QString& context);

} // namespace oravela
