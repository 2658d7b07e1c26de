#pragma once

#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/wrap_text_measure.h"

#include <QColor>
#include <QPixmap>

#include <array>
#include <optional>

namespace oravela {

// One alert group: a tinted box with its icon, title, summary, item count and chevron, clicked as a whole.
// The texts and the count pill are painted, not labels: a card of groups otherwise styles and lays out six
// widgets per group. Sizes and places are those the labels had in a row layout (12 px margins and gaps, wrapped
// texts 2 px apart, the pill as tall as the row), so the rows line up as they always have.
class DashboardAlertRow final : public PressableWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QColor color;
        QString iconName;
        QString title;
        QString summary;
        // The pill's text; none when the group lists no items.
        QString count;
    };

    DashboardAlertRow(Content content, QWidget* parent);

    const QString& title() const { return m_content.title; }
    const QString& summary() const { return m_content.summary; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Texts
    {
        QRect title;
        QRect summary;
    };

    QFont titleFont() const;
    int fixedWidth() const;
    QSize pillSize() const;
    int contentHeight(int titleHeight, int summaryHeight) const;
    const WrapTextMeasure& titleMeasure() const;
    const WrapTextMeasure& summaryMeasure() const;
    int titleHeight(int width) const;
    int summaryHeight(int width) const;
    Texts textRects(int width, int height) const;
    int measuredHeight(int width) const;
    void forgetMeasures() const;

    Content m_content;
    QPixmap m_icon;
    QPixmap m_chevron;
    // Layouts ask for the same measures many times while the page opens; text layout is the dear part.
    mutable std::array<QSize, 6> m_heights;
    mutable std::size_t m_nextHeight = 0;
    mutable std::optional<QSize> m_hint;
    mutable std::optional<QSize> m_minimum;
    // Each text's measures, remembered across the widths it is asked at.
    mutable std::optional<WrapTextMeasure> m_titleMeasure;
    mutable std::optional<WrapTextMeasure> m_summaryMeasure;
    mutable std::optional<QSize> m_pill;
};

} // namespace oravela
