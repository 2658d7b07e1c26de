#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

namespace oravela {

class ClinicClock;

// The order a column shows its cards in; chosen per column on screen only, never sent.
enum class TaskColumnSort { manual, dueDate, title, created };

QList<TaskColumnSort> taskColumnSorts();
// "Manual (arrastar)", "Prazo", "Nome do cartão", "Mais recentes".
QString taskColumnSortLabel(TaskColumnSort sort);

// The cards in the column's order: as stored for manual; by due day (and time) with undated and unreadable
// ones last; by title as Portuguese readers sort, letter case aside; newest created first, undated last.
// Equal cards keep their stored order.
JsonList sortTasks(TaskColumnSort sort, const JsonList& tasks, const ClinicClock& clock);

} // namespace oravela
