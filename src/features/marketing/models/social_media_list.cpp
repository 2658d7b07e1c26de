/*
 * Keeps a post's media as a flat list model and announces each change to attached views through
 * Qt's begin and end calls. Reordering ends in moveRows, which moveItem reaches after turning a
 * final position into Qt's insert-before row. Uploaded picture bytes sit beside the list in a hash
 * keyed by path, so a move has nothing to update there.
 */
#include "features/marketing/models/social_media_list.h"

namespace oravela {

SocialMediaList::SocialMediaList(JsonList items, QObject* parent)
    : QAbstractListModel(parent)
    , m_items(std::move(items))
{
}

int SocialMediaList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant SocialMediaList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    if (role == Qt::DisplayRole)
        return readText(m_items[index.row()], u"path");
    return {};
}

bool SocialMediaList::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
    const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0
        || sourceRow >= m_items.size() || destinationChild < 0 || destinationChild > m_items.size())
        return false;
    // Row 2 going before row 2 or before row 3 stays where it is, and Qt does not accept such a
    // move.
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1)
        return false;
    if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild))
        return false;
    // QList::move wants the final index. In A B C, moving row 0 before row 2 gives 1, since B
    // slides up once A leaves: B A C.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    m_items.move(sourceRow, to);
    endMoveRows();
    return true;
}

bool SocialMediaList::moveItem(int from, int to)
{
    // Only `to` is checked here; moveRows rejects a bad `from`, and also returns false when both
    // are equal.
    if (to < 0 || to >= m_items.size())
        return false;
    // The model's destination is the row the item goes before.
    return moveRows({}, from, 1, {}, to > from ? to + 1 : to);
}

bool SocialMediaList::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_items.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_items.remove(row, count);
    endRemoveRows();
    return true;
}

void SocialMediaList::append(const QJsonObject& item, const QByteArray& uploadedPicture)
{
    const QString path = readText(item, u"path");
    if (!uploadedPicture.isEmpty() && !path.isEmpty() && !isVideo(item))
        m_uploaded.insert(path, uploadedPicture);
    beginInsertRows({}, int(m_items.size()), int(m_items.size()));
    m_items.append(item);
    endInsertRows();
}

QByteArray SocialMediaList::uploadedPicture(int row) const
{
    if (row < 0 || row >= m_items.size() || isVideo(m_items[row]))
        return {};
    return m_uploaded.value(readText(m_items[row], u"path"));
}

bool SocialMediaList::isVideo(const QJsonObject& item) { return readText(item, u"type") == u"video"; }

} // namespace oravela

#include "moc_social_media_list.cpp"
