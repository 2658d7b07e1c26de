#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// Offers a freed slot to the patients waiting for one: "Marcar aqui" on a row answers its request.
class FreedSlotDialog final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the chosen request map.
    static inline const QString dialogKey = QStringLiteral("freed_slot");

    FreedSlotDialog(QWidget* context, const QString& slotText, const JsonList& candidates);

private:
    QWidget* buildRow(const QJsonObject& request, QWidget* parent);
};

QCoro::Task<std::optional<QJsonObject>> showFreedSlotDialog(QWidget* context, QString slotText, JsonList candidates);

} // namespace oravela
