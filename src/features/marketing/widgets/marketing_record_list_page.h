#pragma once

#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/models/marketing_record_list_state.h"
#include "features/marketing/widgets/marketing_card_delegate.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace oravela {

class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class CountBadge;
class FilterBar;
class MarketingRecordCards;
class PageScaffold;

// The words and the service calls of one marketing list page.
struct MarketingListPageSetup
{
    QString name;
    QString title;
    QString subtitle;
    QString countSingular;
    QString countPlural;
    QString createLabel;
    QString searchHint;
    QString statusLabel;
    // The status chip's options after "all": (value, label).
    QString allStatusesLabel;
    QList<std::pair<QString, QString>> statusOptions;
    MarketingStatusLabels labels;
    QStringList searchKeys;
    QString cardIcon;
    QString emptyIcon;
    QString emptyTitleNone;
    QString emptyTitleFiltered;
    QString emptyMessageNone;
    QString emptyMessageReadOnly;
    QString loadError;
    std::function<QCoro::Task<JsonList>()> fetch;
};

// What the owner of the page decides per record.
struct MarketingListPageHooks
{
    std::function<QString(const QJsonObject&, bool compact)> subtitle;
    std::function<std::optional<MarketingCardSwitch>(const QJsonObject&)> toggle;
    std::function<std::optional<MarketingCardOpen>(const QJsonObject&, bool compact)> open;
    std::function<bool(const QJsonObject&)> menu;
    // The entries of a card's menu, added by the owner.
    std::function<void(QMenu&, const QJsonObject&, bool compact)> fillMenu;
};

// A marketing list page (forms, landing pages): header with the count of what is shown, create and
// refresh buttons, the search and status filter, and the painted cards newest first. The load keeps what
// is on screen while it runs; a status change is one request at a time per record, and a load that was
// under way when the service took it does not put the old status back.
class MarketingRecordListPage : public QWidget
{
    Q_OBJECT

public:
    MarketingRecordListPage(MarketingListPageSetup setup, MarketingListPageHooks hooks, QWidget* parent = nullptr);
    ~MarketingRecordListPage() override;

    void load();
    JsonList filteredRecords() const;
    const MarketingRecordListState& state() const { return m_state; }
    const MarketingListFilter& filter() const { return m_filter; }
    void clearFilters();
    // Who may create and change (switch, card click), and whether a create runs.
    void setRights(bool canWrite, bool canChange);
    void setBusy(bool busy);
    bool isCompact() const;

    // Sends a status change of `record` unless one is in flight; `change` sends it, the answer's status is
    // then the record's. Notices: `done` on success, "`failurePrefix`: reason" on failure.
    void changeStatus(const QJsonObject& record, const QString& status,
        std::function<QCoro::Task<QJsonObject>(QString id)> change, const QString& done, const QString& failurePrefix);
    // The record as JSON on the clipboard.
    void copyRecordJson(const QJsonObject& record, const QString& done);

    MarketingRecordCards* cards() const { return m_cards; }
    FilterBar* filterBar() const { return m_filterBar; }
    AppChipSelect* statusChip() const { return m_statusChip; }
    PageScaffold* scaffold() const { return m_scaffold; }

Q_SIGNALS:
    void createRequested();
    void recordActivated(const QJsonObject& record);
    void toggleRequested(const QJsonObject& record);
    void openRequested(const QJsonObject& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFilters();
    MarketingCardContent cardContent();
    void rebuildHeader(int shown);
    void settleHeaderLayouts();
    void rebuildEmptyState();
    void redraw();
    void showMenu(const QJsonObject& record, QPoint at);
    AppCreateButton* makeCreateButton();

    struct HeaderShown
    {
        int count = 0;
        bool canWrite = false;
        bool loading = false;
        bool operator==(const HeaderShown&) const = default;
    };

    MarketingListPageSetup m_setup;
    MarketingListPageHooks m_hooks;
    MarketingRecordListState m_state;
    MarketingListFilter m_filter;
    mutable std::optional<std::vector<qsizetype>> m_order;
    bool m_canWrite = false;
    bool m_canChange = false;
    bool m_busy = false;
    std::optional<bool> m_shownCompact;
    std::optional<HeaderShown> m_shownHeader;
    std::optional<std::pair<bool, bool>> m_shownEmpty;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    MarketingRecordCards* m_cards = nullptr;
    QPointer<CountBadge> m_count;
    QPointer<AppIconButton> m_refresh;
    QList<QPointer<AppCreateButton>> m_createButtons;
};

} // namespace oravela
