#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <optional>

namespace oravela {

// Lays its items out in lines that wrap at the available width, each line aligned to the start, the
// centre or the end (or, with Qt::AlignJustify, the room left spread between a line's items, so its two ends
// are pushed apart), items centred vertically within their line (on its lower edge with Qt::AlignBottom).
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8,
        Qt::Alignment lineAlignment = Qt::AlignLeft);
    ~FlowLayout() override;
    Q_DISABLE_COPY_MOVE(FlowLayout)

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    void setSpacings(int horizontal, int vertical);
    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    Qt::Alignment m_lineAlignment;
    // A layout pass asks the same width's height many times over: kept until an item or setting changes.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
    mutable std::optional<QSize> m_sizeHint;
};

} // namespace oravela
