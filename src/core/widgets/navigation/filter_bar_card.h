#pragma once

#include <QPixmap>
#include <QSize>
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
    struct FaceKey
    {
        QSize size;
        qreal ratio = 1;
        QRgb border = 0;
        QRgb fill = 0;

        bool operator==(const FaceKey&) const = default;
    };

    QPixmap paintedFace(const FaceKey& key) const;

    bool m_cardDrawn = false;
    FaceKey m_faceKey;
    QPixmap m_face;
};

} // namespace oravela
