#pragma once

#include <QWidget>

namespace oravela {

// What a FilterBar shows: its label, search row and filters. Open, it is drawn as a card that floats over the
// page below the bar, so the rows under it never move when it opens or closes.
class FilterBarCard : public QWidget
{
public:
    static constexpr int shadow = 6;

    explicit FilterBarCard(QWidget* parent);

    void setCardDrawn(bool drawn);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_cardDrawn = false;
};

} // namespace oravela
