#pragma once

#include <QJsonArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// What a template would print like, rendered by the service with the print template chosen in the preview
// (else `printTemplateId`, else the clinic's default). An empty body opens nothing and says so on `context`.
struct TermPrintPreview
{
    QString body;
    std::optional<QJsonArray> delta;
    std::optional<QString> printTemplateId;
    QString title;
};

QCoro::Task<> openTermPrintPreview(QWidget* context, TermPrintPreview preview);

// The preview request's body for the template chosen in the preview (none: the preview's own default).
QJsonObject termPreviewRequest(const TermPrintPreview& preview, const std::optional<QString>& chosen);

} // namespace oravela
