#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Call before every write a page starts: in the all-units scope the user first picks the unit the record
// goes to, and the session switches to it (pages under UnitScopeListener reload). Answers true when the
// write may go ahead: at once outside the all-units scope, else only after a successful switch. False when
// there are no units, the user cancels, `context` is gone or the switch fails (its reason stays in the
// session's error()). `actionLabel` completes "Para …, escolha a clínica de destino." ("criar um agendamento").
QCoro::Task<bool> promptUnitSelectionForWrite(QWidget* context, QString actionLabel);

} // namespace oravela
