#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QJsonObject>

#include <functional>

class QPushButton;

namespace oravela {

// One request addressed to the approver: who asked (avatar and name), what and for how long, the message
// they wrote, and "Responder".
class AccessRequestCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    AccessRequestCard(
        const QJsonObject& request, std::function<void(const QJsonObject&)> onRespond, QWidget* parent = nullptr);

    QString requesterName() const { return m_name; }
    QPushButton* respondButton() const { return m_respond; }

private:
    QString m_name;
    QPushButton* m_respond;
};

} // namespace oravela
