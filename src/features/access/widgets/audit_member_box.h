#pragma once

#include "core/widgets/data/app_surface_card.h"

namespace oravela {

// A member in the audit tab's strip: avatar and name, and the way to the member's activity dashboard.
class AuditMemberBox : public AppSurfaceCard
{
    Q_OBJECT

public:
    AuditMemberBox(const QString& name, const QString& avatarUrl, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }

private:
    QString m_name;
};

} // namespace oravela
