#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace oravela {

class TimeClockLocationMap;

// "Local da batida": one punch's verdict badge, the allowed place it refers to, the distance, and its
// point on the map with the coordinates; "Abrir no Google Maps" opens the point in the browser (https
// only). An entry without valid coordinates says so and offers no link.
class PunchLocationDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_punch_location");

    PunchLocationDialog(QWidget* context, const QJsonObject& entry);

    TimeClockLocationMap* map() const { return m_map; }

private:
    QWidget* buildContent(const QJsonObject& entry);
    void openMaps();

    QJsonObject m_entry;
    TimeClockLocationMap* m_map = nullptr;
};

// Opens the dialog for the entry and completes when it closes.
QCoro::Task<void> showTimeClockLocationDialog(QWidget* context, QJsonObject entry);

} // namespace oravela
