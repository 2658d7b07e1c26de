#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// "Enviar para paciente": asks for the patient whose link to make; their id, none when cancelled.
QCoro::Task<std::optional<QString>> askNpsPatient(QWidget* context);

} // namespace oravela
