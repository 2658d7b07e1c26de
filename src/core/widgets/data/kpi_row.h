#pragma once

#include <QList>
#include <QWidget>

namespace oravela {

class HorizontalDragScrollView;
class KpiCard;

// One row of KPI cards, all as tall as the tallest: from 640 px they share the width equally, 16 px
// apart; below it they keep their own widths in a strip that scrolls sideways.
class KpiRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactBelow = 640;

    explicit KpiRow(QList<KpiCard*> cards, QWidget* parent = nullptr);

    bool isScrolling() const { return m_scrolling; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool scrolling);

    QList<KpiCard*> m_cards;
    bool m_scrolling = false;
    bool m_arranged = false;
    HorizontalDragScrollView* m_strip = nullptr;
};

} // namespace oravela
