#pragma once

#include "features/time_clock/models/time_clock_report.h"
#include "features/time_clock/widgets/time_clock_report_card_face.h"

#include <QAbstractListModel>
#include <QSet>

#include <vector>

namespace oravela {

// The report's members as rows of a list: one row a member's card, followed by a row for its days while the
// card is open.
class TimeClockReportRows : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The member's place in the report (int).
        MemberRole = Qt::UserRole + 1,
        // Whether the row holds the member's days (bool).
        DaysRole,
    };

    explicit TimeClockReportRows(QObject* parent = nullptr);

    // The members with their summaries (in the same order); those named in `open` start open.
    void setMembers(JsonList users, const QList<TimeClockReportMember>& summaries, const QSet<qint64>& open);

    int memberCount() const { return int(m_users.size()); }
    const QJsonObject& user(int member) const { return m_users.at(member); }
    const TimeClockReportCardFace& face(int member) const { return m_faces.at(member); }
    qint64 userId(int member) const;
    // The member whose user id is `userId`; -1 when none.
    int memberOf(qint64 userId) const;
    bool isOpen(int member) const { return m_open.at(std::size_t(member)); }
    void setOpen(int member, bool open);
    // The rows of a member's card and of its days (-1 while closed).
    int cardRow(int member) const;
    int daysRow(int member) const;
    int memberAt(int row) const;
    bool isDaysRow(int row) const;
    bool isLastMember(int member) const { return member == memberCount() - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A card's days are not an item of their own: the keyboard goes from card to card.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void placeRows();

    JsonList m_users;
    QList<TimeClockReportCardFace> m_faces;
    std::vector<bool> m_open;
    // The first row of each member.
    std::vector<int> m_firstRow;
};

} // namespace oravela
