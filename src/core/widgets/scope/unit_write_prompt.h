#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Await before every write a page starts, and write only on true. A record needs one unit, so a session
// working across units asks which one and moves the session there first (listeners reload). True at once
// when one unit is already current; false on no units, cancel, a closed `context` or a failed switch (the
// reason stays in the session's error()). `actionLabel` reads like "criar um agendamento".
QCoro::Task<bool> promptUnitSelectionForWrite(QWidget* context, QString actionLabel);

} // namespace oravela
