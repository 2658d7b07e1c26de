#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/period_selection.h"
#include "features/convenios/models/tiss_guide_selection.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace oravela {

class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class CountBadge;
class DataCardList;
class DataTable;
class PageScaffold;

// "Guias" of the insurance billing: the clinic's TISS guides by insurer, status and period, and the ready
// guides ticked to make one batch of one insurer and guide type. A guide opens in its editor (read-only where it
// can no longer change). On a section narrower than 600 px the guides are cards.
class TissGuidesSection : public QWidget
{
    Q_OBJECT

public:
    explicit TissGuidesSection(std::function<void()> openBatches, QWidget* parent = nullptr);
    ~TissGuidesSection() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    // The guides shown: the insurer filter, then the chosen order.
    const JsonList& visibleGuides() const { return m_shown; }
    const TissGuideSelection& selection() const { return m_selection; }
    DataTable* table() const { return m_table; }
    DataCardList* cards() const { return m_cards; }
    bool isCompact() const;

    void setInsurerFilter(std::optional<QString> insurerId);
    void setStatusFilter(std::optional<QString> status);
    void setPeriod(const PeriodSelection& period);
    void toggle(const QJsonObject& guide);
    void toggleBulk();
    // The table's title box: ticks the shown guides of one batch, or clears every tick.
    void toggleAll();
    void createBatch();
    // "Senha e guia" of the guide's appointment; the list is read again after a save.
    void openGuide(const QJsonObject& guide);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildCards(QWidget* body);
    void showLayout();
    void showGuideMenu(const QJsonObject& guide, const QPoint& at);
    // The guides asked for with the filters held, and shown as they come.
    QCoro::Task<JsonList> guidesRequest();
    void showGuides(QCoro::Task<JsonList> guides);
    void buildStrip(QWidget* toolbar);
    void setUpColumns(bool mayCreate, bool money);
    void redraw();
    void refreshSelection();
    void refreshBulkBox();
    void readInsurerNames();
    void showInsurerNames();
    void showInsurerOptions();
    JsonList shownGuides() const;
    bool mayCreate() const;
    bool filtered() const;

    std::function<void()> m_openBatches;
    LoadState<JsonList> m_state;
    QString m_error;
    QList<std::pair<QString, QString>> m_insurerNames;
    // The last guides loaded, until their insurers' names are read.
    std::optional<JsonList> m_unreadNames;
    std::optional<QString> m_insurerFilter;
    std::optional<QString> m_statusFilter;
    PeriodSelection m_period { QStringLiteral("all"), {}, {} };
    TissGuideSelection m_selection;
    bool m_creating = false;
    bool m_opening = false;
    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    std::optional<std::pair<bool, bool>> m_shownColumns;
    JsonList m_shown;
    std::optional<bool> m_shownFiltered;

    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppChipSelect* m_insurerChip = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    AppCreateButton* m_createBatch = nullptr;
    QCheckBox* m_bulk = nullptr;
    DataTable* m_table = nullptr;
    DataCardList* m_cards = nullptr;
};

} // namespace oravela
