#pragma once

#include <QWidget>

namespace oravela {

// Text in its own colour that ends in "…" when it does not fit in its lines (the full text then shows as
// a tooltip). One line unless told.
class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    // Wraps over up to `lines` lines, the last one ending in "…" when the text goes on.
    void setMaxLines(int lines);
    // Over several lines, as tall as the lines the text takes at a width (at most the maximum) rather than always
    // as tall as the maximum: a short text in a list of rows keeps its row low.
    void setHeightFollowsText(bool follows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateTooltip();
    QStringList shownLines() const;
    QStringList layOutLines(int width) const;
    int textWidth() const;

    QString m_text;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_maxLines = 1;
    bool m_heightFollowsText = false;
    // The text's advance in the current font, -1 until asked.
    mutable int m_textWidth = -1;
    // The lines shown at m_linesWidth, -1 until laid out for the current text and font.
    mutable QStringList m_lines;
    mutable int m_linesWidth = -1;
    // The tooltip waits while the label is hidden: built hidden, it is often still unsized and a long text
    // would be laid out over many narrow lines for nothing.
    bool m_tooltipStale = false;
};

} // namespace oravela
