#pragma once

#include "core/widgets/foundation/pressable_widget.h"

#include <QJsonObject>

namespace oravela {

// One final-stretch row: the activity and its session, the badge of what is left and the day, wrapping onto
// more lines when the width asks; a tappable line reports clicks, and Enter or Space once Tab reached it.
class PlanFinalStretchLine final : public PressableWidget
{
    Q_OBJECT

public:
    PlanFinalStretchLine(const QJsonObject& row, bool showPatient, bool tappable, QWidget* parent);

Q_SIGNALS:
    void tapped();

protected:
    bool takesPresses() const override { return m_tappable; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tappable;
};

} // namespace oravela
