#pragma once

#include <QJsonObject>

#include <functional>

class QWidget;

namespace oravela {

// One chargeback as a bordered card: who contested, why and the deadline to defend at the left; its status,
// amount and, while the clinic may defend it, "Defender" (which runs `defend`) at the right.
QWidget* makeChargebackRow(const QJsonObject& chargeback, const std::function<void()>& defend, QWidget* parent);

} // namespace oravela
