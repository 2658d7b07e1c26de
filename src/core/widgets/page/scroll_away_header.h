#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QScrollBar;
class QVariantAnimation;

namespace oravela {

// A header above a scrolling body that, on compact windows and on windows too short to give the body half their
// height beside it, slides away while the user scrolls down and comes back when they scroll up, reach the top or
// drag down. Other windows always show it. Changing the reset key (the current view or tab) shows it again.
class ScrollAwayHeader : public QWidget
{
    Q_OBJECT

public:
    ScrollAwayHeader(QWidget* header, QWidget* body, QWidget* parent = nullptr);
    // Without its parts yet: a header made in headerParent() and a body made in the frame are not moved in
    // by setParts(), so not styled all over again.
    explicit ScrollAwayHeader(QWidget* parent);
    QWidget* headerParent() const { return m_clip; }
    void setParts(QWidget* header, QWidget* body);

    void setResetKey(const QVariant& key);
    bool isHidden() const { return m_hidden; }
    // Height factor of the header now (1 shown, 0 collapsed).
    double headerFactor() const { return m_factor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchBody();
    void onScrolled(QScrollBar* bar, int value);
    bool slidesAway() const;
    int fullHeaderHeight() const;
    void setHidden(bool hidden);
    void applyFactor(double factor);
    // The height the body's layout asks for at this width.
    int bodyNeed() const;

    QPointer<QWidget> m_header;
    QPointer<QWidget> m_body;
    QWidget* m_clip;
    QVariant m_resetKey;
    bool m_hidden = false;
    bool m_refitQueued = false;
    double m_factor = 1;
    QPoint m_dragStart;
    QVariantAnimation* m_animation;
};

} // namespace oravela
