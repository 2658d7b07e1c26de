#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Once per record page: when the patient's plans reach their final stretch (the last sessions of a plan or
// activity this week, else once a day per user and patient), shows them. Every failure ends it silently.
QCoro::Task<> maybeShowPlanFinalStretch(QWidget* page, QString patientId);

// "Reta final do plano" ("Última sessão do plano" when a plan ends), with the nearest session of each
// activity and "Entendi".
QCoro::Task<> showPlanFinalStretchDialog(QWidget* context, JsonList rows);

} // namespace oravela
