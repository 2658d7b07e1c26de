#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

namespace oravela {

class AccessPager;
class AppSelectField;
class BusySpinner;
class DataCardList;

// The entries, exits and refused logins of the team (or of one member, with the averages), by period and
// kind, a page at a time; an answer to an older request is dropped and a failure says so in place of the list.
class AccessHistoryView : public QWidget
{
    Q_OBJECT

public:
    AccessHistoryView(std::optional<qint64> memberId, int days, QWidget* parent = nullptr);

    void load(qint64 page = 1);
    const LoadState<QJsonObject>& state() const { return m_state; }
    AppSelectField* periodField() const { return m_period; }
    AppSelectField* typeField() const { return m_type; }
    DataCardList* list() const { return m_list; }
    AccessPager* pager() const { return m_pager; }
    QLabel* statusLabel() const { return m_status; }
    QWidget* statsBlock() const { return m_stats; }
    // The spinner of a member's history, the thin bar of the team's, shown while the first page loads.
    QWidget* loadingIndicator() const { return m_loading; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFilters();
    void showState();
    void showStats(const std::optional<QJsonObject>& sent);

    std::optional<qint64> m_memberId;
    int m_days;
    QString m_typeKey = QStringLiteral("all");
    qint64 m_requestedPage = 1;
    bool m_started = false;
    LoadState<QJsonObject> m_state;
    AppSelectField* m_period = nullptr;
    AppSelectField* m_type = nullptr;
    QWidget* m_stats;
    QWidget* m_statsDivider;
    QWidget* m_loading;
    QLabel* m_status;
    DataCardList* m_list;
    AccessPager* m_pager;
};

} // namespace oravela
