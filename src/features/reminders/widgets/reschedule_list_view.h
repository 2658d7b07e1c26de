#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

namespace oravela {

// Who missed or cancelled in the report's period and has nothing booked after: one line per patient,
// with "Chamar" (a prepared WhatsApp message) when the caller may contact them.
class RescheduleListView : public QWidget
{
    Q_OBJECT

public:
    using CallAction = std::function<void(const QJsonObject& row, const QString& message)>;

    RescheduleListView(const QList<QJsonObject>& rows, CallAction call, QWidget* parent = nullptr);

private:
    QWidget* rowOf(const QJsonObject& row);

    CallAction m_call;
};

} // namespace oravela
