#pragma once

#include "features/time_clock/models/time_clock_report.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QListView;

namespace oravela {

class ListContentFit;
class TimeClockReportCardDelegate;
class TimeClockReportDays;
class TimeClockReportRows;

// The report's member cards, one list view as tall as its cards inside the page that scrolls: a click on a
// card's face (or Space and Enter on the current card) opens it onto its days, which are made then.
class TimeClockReportCardList : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockReportCardList(QWidget* parent = nullptr);
    ~TimeClockReportCardList() override;
    Q_DISABLE_COPY_MOVE(TimeClockReportCardList)

    // The members with their summaries (in the same order); those named in `open` are shown open.
    void setMembers(JsonList users, const QList<TimeClockReportMember>& summaries, const QSet<qint64>& open);

    const TimeClockReportRows& rows() const { return *m_rows; }
    QListView* view() const { return m_view; }
    // Writes which of the members listed are open into `open`; members not listed keep what it held.
    void noteOpenIn(QSet<qint64>& open) const;
    bool isOpen(qint64 userId) const;
    void setOpen(qint64 userId, bool open);
    // A member's card face in the view's viewport; empty for a member not listed.
    QRect faceRect(qint64 userId) const;
    // The days of an open member; null while closed.
    TimeClockReportDays* daysOf(qint64 userId) const;

Q_SIGNALS:
    void entryOpened(qint64 userId, const QString& name, const QJsonObject& entry);
    void addEntryRequested(qint64 userId, const QString& date);
    void excuseRequested(qint64 userId, const QString& date);
    void restoreRequested(qint64 userId, const QString& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimeClockReportDays* makeDays(int member);
    void placeDays(int member);
    void toggle(int member);
    bool takeKey(const QKeyEvent& key);
    bool takeMouse(const QEvent& event);

    TimeClockReportRows* m_rows;
    QListView* m_view;
    TimeClockReportCardDelegate* m_delegate;
    ListContentFit* m_fit;
    // The days of the open members, by user id (the view owns them once placed).
    QHash<qint64, QPointer<TimeClockReportDays>> m_days;
    int m_width = -1;
};

} // namespace oravela
