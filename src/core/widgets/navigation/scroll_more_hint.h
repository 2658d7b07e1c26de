#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAbstractScrollArea;
class QPropertyAnimation;

namespace oravela {

// A vertical list with a "more" button over its bottom while more than 4 px of it lie below the view
// ("Mais itens"); the button scrolls on by 80 % of a page (250 ms) and hides near the end.
class ScrollMoreHint : public QWidget
{
    Q_OBJECT

public:
    // Builds the scrolling content inside the hint: a styled widget moved to another parent is styled all over
    // again.
    using AreaMaker = std::function<QAbstractScrollArea*(QWidget* parent)>;

    // `area` is the scrolling content (ownership taken); `fadeColor` the background behind it.
    ScrollMoreHint(QAbstractScrollArea* area, const QString& label, const QColor& fadeColor,
        const QColor& foregroundColor, QWidget* parent = nullptr);
    ScrollMoreHint(const AreaMaker& makeArea, const QString& label, const QColor& fadeColor,
        const QColor& foregroundColor, QWidget* parent = nullptr);

    bool isHintShown() const;
    QAbstractButton* hintButton() const { return m_button; }
    void scrollDown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();

    QWidget* m_band;
    QAbstractButton* m_button;
    QAbstractScrollArea* m_area;
    QPropertyAnimation* m_animation;
};

} // namespace oravela
