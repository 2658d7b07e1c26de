#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace oravela {

// One punch of the report in full: moment, origin, adjustment, note, place, face check and selfie. It
// changes nothing: it closes with "edit" or "delete" for the page to carry out, or with nothing.
class PunchDetailDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_punch_detail");

    PunchDetailDialog(QWidget* context, const QString& memberName, const QJsonObject& entry);

private:
    QWidget* buildContent(const QJsonObject& entry);
    void loadSelfie(const QString& storedFileId);

    QVBoxLayout* m_selfieSlot = nullptr;
};

// "edit", "delete" or none.
QCoro::Task<std::optional<QString>> showPunchDetailDialog(QWidget* context, QString memberName, QJsonObject entry);

} // namespace oravela
