#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace oravela {

class CollapsibleBanner;

// The warning over the appointments done but not charged yet. With a charge action each row offers
// "Cobrar"; without one the card only informs. No items: the card stays empty and hidden.
class UnchargedAppointmentsCard : public QWidget
{
    Q_OBJECT

public:
    using ChargeAction = std::function<void(const QJsonObject& appointment)>;

    UnchargedAppointmentsCard(
        const QJsonObject& uncharged, bool expanded, ChargeAction charge = {}, QWidget* parent = nullptr);

    static JsonList items(const QJsonObject& uncharged);
    static QString titleText(qsizetype count);
    static QString subtitleText(const QJsonObject& uncharged);

private:
    QWidget* row(const QJsonObject& item, QWidget* parent) const;

    ChargeAction m_charge;
};

} // namespace oravela
