#pragma once

#include <QJsonObject>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace oravela {

// One member of the time-clock report: a header (avatar, name, the period's summary, badges, progress)
// that opens onto the member's days. It only shows; every action goes out as a signal to the page.
class TimeClockReportCard : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockReportCard(const QJsonObject& user, QWidget* parent = nullptr);

    qint64 userId() const { return m_userId; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton* headerButton() const { return m_header; }

Q_SIGNALS:
    void entryOpened(const QJsonObject& entry);
    void addEntryRequested(const QString& date);
    void excuseRequested(const QString& date);
    void restoreRequested(const QString& date);

private:
    QWidget* buildHeader(const QJsonObject& user);
    QWidget* buildDays();

    // Kept for the days, which are made when the card first opens.
    QJsonObject m_user;
    qint64 m_userId;
    QAbstractButton* m_header = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_days = nullptr;
    QLabel* m_chevron = nullptr;
    bool m_expanded = false;
};

} // namespace oravela
