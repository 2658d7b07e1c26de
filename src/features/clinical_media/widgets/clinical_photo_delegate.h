#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

namespace oravela {

// Draws the gallery's photos, as tiles of the grid or as rows of the list, and tells which part of a photo
// the user clicked. Images are kept scaled to the width drawn, not at their full size.
class ClinicalPhotoDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Look { tile, row };
    enum class Part { body, mark, menu };

    ClinicalPhotoDelegate(Look look, QObject* parent = nullptr);

    void setTileSize(QSize size) { m_tileSize = size; }
    // Tiles decode their images this many pixels wide.
    void setDecodeWidth(int width) { m_decodeWidth = width; }
    // Whether tiles carry their own menu (the user may move photos).
    void setTileMenu(bool shown) { m_tileMenu = shown; }
    void setRowMenu(bool shown) { m_rowMenu = shown; }
    // The part of the item drawn in `rect` that lies under `pos`.
    Part partAt(const QRect& rect, const QPoint& pos) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void clicked(int row, ClinicalPhotoDelegate::Part part, QPoint globalPos);
    // A remote image arrived: the view repaints.
    void imageArrived();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    // Notes a double click on the view's viewport, which the view may hand on as a press.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintTile(QPainter* painter, const QRect& rect, const QJsonObject& photo, bool selected, qreal ratio) const;
    void paintRow(QPainter* painter, const QRect& rect, const QJsonObject& photo, qreal ratio) const;
    void paintImage(QPainter* painter, const QRect& rect, const QJsonObject& photo, int decodeWidth) const;
    // The photo's image scaled to `width` pixels; null while it loads; nullopt when it failed or is not
    // allowed.
    std::optional<QImage> scaledImage(const QJsonObject& photo, int width) const;

    Look m_look;
    QSize m_tileSize { 160, 188 };
    int m_decodeWidth = 160;
    bool m_tileMenu = false;
    bool m_rowMenu = false;
    // The release that ends a double click is no second click.
    bool m_doubleClicked = false;
    mutable QCache<QString, QImage> m_scaled;
};

} // namespace oravela
