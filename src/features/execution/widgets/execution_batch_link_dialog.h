#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

// "Link único de assinatura": the one address where the patient signs every document of the visit, to
// copy or to send through the computer's WhatsApp.
class ExecutionBatchLinkDialog final : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("execution_batch_link");

    ExecutionBatchLinkDialog(QWidget* context, QString url, const JsonList& signatures, QString whatsapp);

private:
    QString m_url;
    QString m_whatsapp;
};

} // namespace oravela
