#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

namespace oravela {

class KpiCard;

// "Atendimento e comercial" of the indicators page: eleven activity totals as cards, a table of them per
// team member and the commonest loss reasons. A pure view of the reply's "activity" map.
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
