#pragma once

#include "features/api_settings/widgets/api_manual_actions.h"

#include <QWidget>

namespace oravela {

// The tinted box that points the other company's IT people to the API manual.
class ApiManualCallout : public QWidget
{
    Q_OBJECT

public:
    ApiManualCallout(ApiManualActions::Action openManual, ApiManualActions::Action downloadOpenApi,
        ApiManualActions::Action copyLink, QWidget* parent = nullptr);

    ApiManualActions* actions() const { return m_actions; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ApiManualActions* m_actions;
};

} // namespace oravela
