#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QPropertyAnimation;

namespace oravela {

class AppIconButton;

// Two small round buttons over a long list that glide it to its top or its end. Each shows only while
// the list is away from that end (4 px of slack) and while the list is long enough to want them.
class ScrollJumpButtons : public QObject
{
    Q_OBJECT

public:
    ScrollJumpButtons(QAbstractScrollArea* area, const QString& toTopTip, const QString& toEndTip);

    // Off: both stay hidden whatever the position.
    void setWanted(bool wanted);
    AppIconButton* toTopButton() const { return m_toTop; }
    AppIconButton* toEndButton() const { return m_toEnd; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void place();
    void glideTo(int value, bool toEnd);
    void followEnd(int minimum, int maximum);

    QPointer<QAbstractScrollArea> m_area;
    AppIconButton* m_toTop;
    AppIconButton* m_toEnd;
    QPropertyAnimation* m_glide;
    bool m_wanted = false;
    bool m_glidingToEnd = false;
};

} // namespace oravela
