/*
 * Lays the members out as a flat list in which a closed member takes one row and an open one takes
 * two. The open flags are the source and the table of first rows is derived from them, so
 * placeRows() has to run after a flag changes and before views are told that the change is
 * complete. Lookups from row to member search that table.
 */
#include "features/time_clock/widgets/time_clock_report_rows.h"

#include "core/json/json_read.h"

#include <algorithm>

namespace oravela {

TimeClockReportRows::TimeClockReportRows(QObject* parent)
    : QAbstractListModel(parent)
{
}

void TimeClockReportRows::setMembers(
    JsonList users, const QList<TimeClockReportMember>& summaries, const QSet<qint64>& open)
{
    beginResetModel();
    m_users = std::move(users);
    m_faces.clear();
    m_faces.reserve(m_users.size());
    m_open.assign(std::size_t(m_users.size()), false);
    for (qsizetype at = 0; at < m_users.size(); ++at) {
        // A member with no summary at its position gets default totals, so a shorter summaries
        // list is not read past its end.
        const TimeClockReportTotals totals = at < summaries.size() ? summaries.at(at).totals : TimeClockReportTotals {};
        m_faces.append(TimeClockReportCardFace(m_users.at(at), totals));
        m_open[std::size_t(at)] = open.contains(readInt(m_users.at(at), u"user_id"));
    }
    placeRows();
    endResetModel();
}

qint64 TimeClockReportRows::userId(int member) const { return readInt(m_users.at(member), u"user_id"); }

int TimeClockReportRows::memberOf(qint64 userId) const
{
    for (int member = 0; member < memberCount(); ++member) {
        if (this->userId(member) == userId)
            return member;
    }
    return -1;
}

void TimeClockReportRows::setOpen(int member, bool open)
{
    if (member < 0 || member >= memberCount() || isOpen(member) == open)
        return;
    // The card keeps its own row when its member opens or closes, so this number is right for the
    // insertion and for the removal alike.
    const int days = cardRow(member) + 1;
    if (open)
        beginInsertRows({}, days, days);
    else
        beginRemoveRows({}, days, days);
    // Flag and table change between the begin and end calls, as Qt's model contract requires. If
    // member 0 opens above a closed member 1, row 1 is inserted and member 1 moves from row 1 to
    // row 2.
    m_open[std::size_t(member)] = open;
    placeRows();
    if (open)
        endInsertRows();
    else
        endRemoveRows();
    // The card's chevron and corners change with it.
    const QModelIndex card = index(cardRow(member));
    Q_EMIT dataChanged(card, card);
}

int TimeClockReportRows::cardRow(int member) const { return m_firstRow.at(std::size_t(member)); }

int TimeClockReportRows::daysRow(int member) const { return isOpen(member) ? cardRow(member) + 1 : -1; }

// With member 0 open and member 1 closed the first rows are 0 and 2: row 1 finds the entry after
// it at position 1 and gives member 0. A negative row or an empty list gives -1, and a row past
// the end gives the last member.
int TimeClockReportRows::memberAt(int row) const
{
    // The last member whose first row is at or before `row`.
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row);
    return after == m_firstRow.begin() ? -1 : int(after - m_firstRow.begin()) - 1;
}

bool TimeClockReportRows::isDaysRow(int row) const
{
    const int member = memberAt(row);
    return member >= 0 && row != cardRow(member);
}

void TimeClockReportRows::placeRows()
{
    m_firstRow.assign(std::size_t(memberCount()), 0);
    int row = 0;
    for (int member = 0; member < memberCount(); ++member) {
        m_firstRow[std::size_t(member)] = row;
        row += isOpen(member) ? 2 : 1;
    }
}

int TimeClockReportRows::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_firstRow.empty())
        return 0;
    // The last member's first row plus its own rows is the total: first rows 0 and 2 with the last
    // member open make 4.
    return m_firstRow.back() + (isOpen(memberCount() - 1) ? 2 : 1);
}

QVariant TimeClockReportRows::data(const QModelIndex& index, int role) const
{
    const int member = index.isValid() ? memberAt(index.row()) : -1;
    if (member < 0)
        return {};
    const bool days = isDaysRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return days ? QVariant() : QVariant(face(member).name());
    case Qt::AccessibleTextRole:
        return days ? QVariant() : QVariant(face(member).accessibleText());
    case MemberRole:
        return member;
    case DaysRole:
        return days;
    default:
        return {};
    }
}

Qt::ItemFlags TimeClockReportRows::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isDaysRow(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}

} // namespace oravela

#include "moc_time_clock_report_rows.cpp"
