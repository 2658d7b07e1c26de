#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QPointer>

class QHBoxLayout;

namespace oravela {

// The one card of a clinic without wristband templates: the identity badge, what the tab is for, and the
// create button for who may create.
class WristbandEmptyCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    explicit WristbandEmptyCard(QWidget* parent = nullptr);

    // At the card's end (ownership taken); none takes the earlier one away.
    void setAction(QWidget* action);

private:
    QHBoxLayout* m_row = nullptr;
    QPointer<QWidget> m_action;
};

} // namespace oravela
