#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

namespace oravela {

class KpiCard;

// "Atendimento e comercial" of the indicators page: what the team did in the period, as eleven totals, the
// same figures per person and the most frequent loss reasons. It draws the dashboard's "activity" map and
// keeps nothing else.
class CrmActivityPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CrmActivityPanel(const QJsonObject& activity, QWidget* parent = nullptr);

    const QList<KpiCard*>& totals() const { return m_totals; }

private:
    void addTotals(const QJsonObject& totals);
    void addPeople(const JsonList& people);
    void addLossReasons(const JsonList& reasons);

    QList<KpiCard*> m_totals;
};

} // namespace oravela
