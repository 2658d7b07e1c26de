#pragma once

#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QFrame;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace oravela {

// One notice card: the kind's icon, the message, an optional action and a close button, on a raised
// surface. It slides and fades in when shown and out when dismissed; the stack places it by progress().
class AppNoticeCard : public QWidget
{
    Q_OBJECT

public:
    // Space around the card's frame where its shadow is drawn.
    static constexpr int shadowMargin = 10;

    AppNoticeCard(AppNoticeType type, const QString& message, const QString& actionLabel, QWidget* parent = nullptr);
    ~AppNoticeCard() override;

    AppNoticeType type() const { return m_type; }
    // 0 hidden (shifted up by 35 % of its height and transparent) to 1 in place and opaque.
    double progress() const { return m_progress; }
    void animateIn();
    void animateOut();

    // Height of the visible frame when the card is `width` wide (shadow margins included in width).
    int frameHeightForWidth(int width) const;

    // Colour and a distinct glyph per kind.
    static QColor kindColor(AppNoticeType type);
    static QPixmap glyph(AppNoticeType type, int size);

Q_SIGNALS:
    void closeClicked();
    void actionClicked();
    void progressChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(double target);
    void setProgress(double progress);

    AppNoticeType m_type;
    double m_progress = 0.0;
    QFrame* m_frame = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace oravela
