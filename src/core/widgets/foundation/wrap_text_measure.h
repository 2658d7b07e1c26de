#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QTextLayout;

namespace oravela {

// A plain text's wrapped measures in one font, as the font metrics and a wrapped label take them, remembered:
// the metrics lay the text out anew for every width asked, and a page's wrapped texts are asked their hints and
// their heights at dozens of widths while it opens. A text only gains lines as its box narrows, so a width
// between two known at the same height, or from the unwrapped text's width up, needs no layout. The text is
// shaped once: shaping is most of a layout, and only the line breaks change with the width.
class WrapTextMeasure final
{
public:
    WrapTextMeasure(QString text, QFont font);
    ~WrapTextMeasure();
    WrapTextMeasure(WrapTextMeasure&&) noexcept;
    WrapTextMeasure& operator=(WrapTextMeasure&&) noexcept;

    bool isFor(const QString& text, const QFont& font) const { return text == m_text && font == m_font; }
    // The size QFontMetrics::boundingRect(0, 0, width, 2000, Qt::AlignLeft | Qt::TextWordWrap, text) answers,
    // and its height.
    QSize size(int width) const;
    int height(int width) const;
    // A wrapped label's preferred size (narrower boxes tried while the text stays short) and its minimum (the
    // longest word, on the height of one line), for a label at most `maximumWidth` wide.
    QSize preferred(int maximumWidth) const;
    QSize minimum(int maximumWidth) const;

private:
    struct Known
    {
        int width = -1;
        QSize size;
    };

    const QSize& oneLine() const;
    std::optional<QSize> known(int width) const;
    QSize measured(int width) const;
    QSize laidOut(int width) const;

    QString m_text;
    QFont m_font;
    QFontMetrics m_metrics;
    // The text shaped, kept in layout (null: laid out by the metrics each time).
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable bool m_shaped = false;
    mutable qreal m_leading = 0;
    mutable std::optional<QSize> m_oneLine;
    mutable std::optional<std::pair<int, QSize>> m_preferred;
    mutable std::array<Known, 8> m_known {};
    mutable std::size_t m_next = 0;
};

} // namespace oravela
