#pragma once

#include <QList>
#include <QWidget>

namespace oravela {

class KpiCard;

// KPI cards that wrap onto as many lines as needed, `spacing` apart; on compact windows one row of equal
// height that scrolls and can be dragged sideways.
class KpiWrap : public QWidget
{
    Q_OBJECT

public:
    explicit KpiWrap(QList<KpiCard*> cards, int spacing = 16, QWidget* parent = nullptr);

    bool isStrip() const { return m_strip; }

private:
    void arrange();

    QList<KpiCard*> m_cards;
    int m_spacing;
    bool m_strip = false;
    bool m_arranged = false;
};

} // namespace oravela
