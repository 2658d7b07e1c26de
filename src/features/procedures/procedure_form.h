#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

struct ProcedureFormInputs
{
    // The stored procedure opened; a new one has none.
    std::optional<QJsonObject> existing;
    // The category tree as the opener holds it.
    JsonList categories;
    bool viewOnly = false;
    // The name a new procedure starts with.
    QString initialLabel;
};

// ModalAnswers key of the procedure form; the answer is a bool (saved).
inline const QString procedureFormDialogKey = QStringLiteral("procedure_form");

// Creates, edits or shows one procedure: general data, composition and pricing with its margin. Answers
// true once a save succeeded, or when the procedure may be stored though the form was left (made with a later
// step refused, or an answer lost): the opener reads its list again.
QCoro::Task<bool> showProcedureFormDialog(QWidget* context, ProcedureFormInputs inputs);

} // namespace oravela
