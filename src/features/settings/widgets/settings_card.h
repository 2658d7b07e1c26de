#pragma once

#include "core/widgets/data/app_surface_card.h"

class QVBoxLayout;

namespace oravela {

// A bordered card of a settings page: an optional title, then whatever the page puts in body().
class SettingsCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    explicit SettingsCard(const QString& title, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

} // namespace oravela
