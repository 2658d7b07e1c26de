#pragma once

#include "core/widgets/foundation/pressable_widget.h"

#include <QColor>
#include <QMargins>

class QPainter;
class QVariantAnimation;

namespace oravela {

// The plain card of the system: surface fill, thin border, 10 px corners and a faint shadow. A tappable
// card shows the hand cursor, lifts under the mouse (stronger border and shadow, 180 ms) and is a Tab stop
// drawing the focus ring.
class AppSurfaceCard : public PressableWidget
{
    Q_OBJECT

public:
    explicit AppSurfaceCard(QWidget* parent = nullptr);

    // The card's content (ownership taken), padded by `padding`.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setPadding(const QMargins& padding);
    void setTappable(bool tappable);
    bool isTappable() const { return m_tappable; }
    void setBorderColor(const QColor& color);
    // The outline's width (1 px; an outlined card, the one in focus, takes 2).
    void setBorderWidth(qreal width);
    // The border colour in force (for tests and screenshots).
    QColor currentBorderColor() const;

    // Space kept around the card's surface for its shadow.
    static constexpr QMargins shadowMargins { 1, 1, 1, 4 };

protected:
    void paintEvent(QPaintEvent* event) override;
    bool takesPresses() const override { return m_tappable; }
    void hoverChanged() override;

private:
    QWidget* m_content = nullptr;
    QMargins m_padding { 16, 16, 16, 16 };
    QColor m_borderColor;
    qreal m_borderWidth = 1;
    bool m_tappable = false;
    double m_lift = 0;
    QVariantAnimation* m_animation;
};

// The card's frame at rest (not hovered, not pressed, the usual border) painted into `area`, shadow margins
// included: for a widget that draws the card's look under its own children instead of holding a card.
void paintRestingSurfaceCard(QPainter& painter, const QRect& area, qreal devicePixelRatio);

} // namespace oravela
