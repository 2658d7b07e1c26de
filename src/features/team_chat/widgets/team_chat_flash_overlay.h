#pragma once

#include <QWidget>

class QVariantAnimation;

namespace oravela {

// A gold wash and border over a chat window while its conversation flashes: it throbs, or holds at full
// strength when the motion preference asks for stillness. Never takes the pointer.
class TeamChatFlashOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatFlashOverlay(QWidget* parent);

    void setFlashing(bool flashing);
    bool isFlashing() const { return m_flashing; }
    double strength() const { return m_strength; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_animation;
    double m_strength = 0;
    bool m_flashing = false;
};

} // namespace oravela
