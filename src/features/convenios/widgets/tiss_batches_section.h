#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AppIconButton;
class CountBadge;
class DataTable;
class PageScaffold;

// "Lotes" of the insurance billing: the clinic's TISS batches, each taken through its life here: its XML file
// downloaded for the insurer's portal, marked as sent (it then becomes a receivable of the insurer), the
// insurer's return registered, or, before sending, undone (its guides go back to the ready ones).
class TissBatchesSection : public QWidget
{
    Q_OBJECT

public:
    explicit TissBatchesSection(QWidget* parent = nullptr);
    ~TissBatchesSection() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    DataTable* table() const { return m_table; }
    JsonList visibleBatches() const;

    void download(const QJsonObject& batch);
    void markSent(const QJsonObject& batch);
    void registerReturn(const QJsonObject& batch);
    void undo(const QJsonObject& batch);

private:
    void build();
    QCoro::Task<JsonList> batchesRequest();
    void showBatches(QCoro::Task<JsonList> batches);
    void setUpColumns();
    void redraw();
    bool mayUpdate() const;
    bool mayDelete() const;
    bool showMoney() const;

    LoadState<JsonList> m_state;
    QString m_error;
    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace oravela
