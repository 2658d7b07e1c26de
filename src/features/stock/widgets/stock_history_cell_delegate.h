#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <memory>

namespace oravela {

// A cell of the movements table drawn as the style draws it. The style lays a cell's text out three times
// (to place it, to elide it, to draw it); a text shown whole, on one line or wrapped onto lines the cell holds,
// is laid out once here and drawn from that layout. Any other cell (elided, with line breaks, selected,
// focused, with an icon) is left to the style.
// The layouts are kept for the next paint: a column repeats its texts (types, people, stocks, quantities),
// and shaping is most of a cell's cost.
class StockHistoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StockHistoryCellDelegate(QObject* parent = nullptr);
    ~StockHistoryCellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Everything a cell's layout depends on.
    struct ShapedKey
    {
        QString text;
        QFont font;
        int width = 0;
        int options = 0;

        bool operator==(const ShapedKey& other) const = default;
    };

private:
    struct Shaped;
    void paintType(QPainter* painter, QStyleOptionViewItem cell, const QModelIndex& index) const;
    const Shaped& shaped(const QStyleOptionViewItem& cell, int width) const;

    mutable QHash<ShapedKey, std::shared_ptr<const Shaped>> m_shaped;
};

// The font's hash reads its request, not the text of its description.
size_t qHash(const StockHistoryCellDelegate::ShapedKey& key, size_t seed = 0) noexcept;

} // namespace oravela
