#pragma once

#include "features/payment_account/widgets/charge_dunning_actions.h"

#include <QFrame>
#include <QJsonObject>

namespace oravela {

// The charge whose automatic collection runs, shown instead of the charge form: its status, what the
// collection does next, the actions on it and its schedule (creation, attempts, planned steps).
class ChargeCollectionPanel : public QFrame
{
    Q_OBJECT

public:
    // `actions.paused` is read from the charge itself.
    ChargeCollectionPanel(const QJsonObject& charge, ChargeDunningActions::Inputs actions, QWidget* parent = nullptr);

    ChargeDunningActions* actions() const { return m_actions; }

private:
    void addTimeline(const QJsonObject& charge);

    ChargeDunningActions* m_actions = nullptr;
};

} // namespace oravela
