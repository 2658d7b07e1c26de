#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>

namespace oravela {

// A post's media in their order (the first is the cover), with the bytes of the pictures uploaded in this
// form kept by their `path` for the thumbnails. Moving an item is a row move, whether by dragging or by the
// arrow buttons.
class SocialMediaList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SocialMediaList(JsonList items, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
        int destinationChild) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    const JsonList& items() const { return m_items; }
    // Puts the item at `from` in place `to`, the others keeping their order.
    bool moveItem(int from, int to);
    void append(const QJsonObject& item, const QByteArray& uploadedPicture = {});
    // The bytes uploaded for the item's picture; empty for any other item.
    QByteArray uploadedPicture(int row) const;
    static bool isVideo(const QJsonObject& item);

private:
    JsonList m_items;
    QHash<QString, QByteArray> m_uploaded;
};

} // namespace oravela
