#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// The satisfaction survey the service asks for now and then: each module and service rated, a reason for
// low marks, two free texts. `answer` sends the body; `later` puts the survey off (its failure is ignored).
// Completes when the dialog closes.
QCoro::Task<> showInAppSurveyDialog(QWidget* context, QJsonObject survey,
    std::function<QCoro::Task<>(QJsonObject)> answer, std::function<QCoro::Task<>()> later);

} // namespace oravela
