#pragma once

#include "core/json/json_read.h"
#include "core/widgets/page/page_status.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppTabChip;

class AppIconButton;
class CountBadge;
class PageScaffold;

// The product roadmap: features under study, in development and launched, filtered by status, with a vote
// the clinic gives or takes back. Only what the service answers is shown.
class RoadmapScreen : public QWidget
{
    Q_OBJECT

public:
    explicit RoadmapScreen(QWidget* parent = nullptr);

    void load();
    void setFilter(const std::optional<QString>& status);
    void vote(const QJsonObject& item);
    PageStatus pageStatus() const;
    const QSet<QString>& voting() const { return m_voting; }

private:
    void build();
    QWidget* buildFilters();
    void redraw();
    void redrawList();
    QWidget* card(const QJsonObject& item);
    void rebuildEmptyState();
    void releaseReadVotes();

    JsonList m_items;
    bool m_loading = true;
    bool m_held = false;
    QString m_error;
    int m_ticket = 0;
    std::optional<QString> m_filter;
    QSet<QString> m_voting;
    // Votes whose answer was lost: in `m_voting` until the list read again after them has come.
    QSet<QString> m_votesToRead;
    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    QList<AppTabChip*> m_chips;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
};

} // namespace oravela
