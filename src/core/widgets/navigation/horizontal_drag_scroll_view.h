#pragma once

#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class QPropertyAnimation;

namespace oravela {

class HorizontalEdgeFade;

// A one-line horizontal scroller for chip bars, segmented bars, filter strips and action strips: it can
// be dragged with the mouse (a drag that starts on a button does not click it), turns a vertical wheel
// into sideways movement when the page around it cannot scroll, and marks the edges where content is
// hidden. Its scroll bar is hidden; the row is moved by dragging, the wheel or owner calls.
class HorizontalDragScrollView : public QScrollArea
{
    Q_OBJECT

public:
    explicit HorizontalDragScrollView(QWidget* parent = nullptr);
    ~HorizontalDragScrollView() override;

    // The one row shown (ownership taken).
    void setContent(QWidget* content);
    // The parent to build the row in: given to setContent, it stays where it is, and is not styled again.
    QWidget* contentParent() const { return m_frame; }
    QWidget* content() const { return m_content; }

    // Insets of the row inside the strip; given, they replace the bleed's.
    void setInsets(const QMargins& insets);
    // For a strip that reaches into the page's gutters (held by a PageHorizontalBleed): without insets of its
    // own the row is inset by the page gutter, so its first item lines up with the page while it rests and
    // scrolled items slide under the gutters to the window's edge.
    void setBleed(bool bleed);
    bool isBleeding() const { return m_bleed; }
    QMargins effectiveInsets() const;
    // Content anchored at the right end: it starts scrolled to the end.
    void setReverse(bool reverse);
    // Hidden edges fade the content into the background behind the row instead of into the surface colour.
    void setFadeMask(bool fadeMask);
    void setEdgeMarksEnabled(bool enabled);

    bool canScrollLeft() const { return m_canScrollLeft; }
    bool canScrollRight() const { return m_canScrollRight; }

    // Moves the row to `offset` (clamped) over `durationMs` with an ease-out curve; at once for 0.
    void scrollToOffset(int offset, int durationMs = 180);
    int offset() const;
    int maximumOffset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Emitted only when either flag changes.
    void overflowChanged(bool canScrollLeft, bool canScrollRight);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchForDrags(QObject* object);
    bool handleDragEvent(QObject* watched, QEvent* event);
    void layoutContent();
    void applyInsets();
    void updateOverflow();
    bool pageCanScrollVertically() const;

    QWidget* m_frame;
    QPointer<QWidget> m_content;
    std::optional<QMargins> m_insets;
    bool m_bleed = false;
    bool m_reverse = false;
    bool m_fadeMask = false;
    bool m_edgeMarks = true;
    bool m_canScrollLeft = false;
    bool m_canScrollRight = false;
    bool m_startedAtEnd = false;
    // The row's height the strip last told its layout.
    int m_hintHeight = -1;
    HorizontalEdgeFade* m_leftFade;
    HorizontalEdgeFade* m_rightFade;
    QPropertyAnimation* m_animation;

    // Mouse drag in progress.
    QPointer<QWidget> m_pressTarget;
    QPoint m_pressGlobal;
    int m_pressOffset = 0;
    bool m_dragging = false;
    bool m_cancellingPress = false;
};

} // namespace oravela
