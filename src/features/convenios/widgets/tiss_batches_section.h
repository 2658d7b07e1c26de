#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AppIconButton;
class CountBadge;
class DataCardList;
class DataTable;
struct RecordAction;
class PageScaffold;

// "Lotes" of the insurance billing: the clinic's TISS batches, each taken through its life here: its XML file
// downloaded for the insurer's portal, marked as sent (it then becomes a receivable of the insurer), the
// insurer's return registered, or, before sending, undone (its guides go back to the ready ones). On a section
// narrower than 600 px the batches are cards.
class TissBatchesSection : public QWidget
{
    Q_OBJECT

public:
    explicit TissBatchesSection(QWidget* parent = nullptr);
    ~TissBatchesSection() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    DataTable* table() const { return m_table; }
    DataCardList* cards() const { return m_cards; }
    bool isCompact() const;
    JsonList visibleBatches() const;

    void download(const QJsonObject& batch);
    void markSent(const QJsonObject& batch);
    void registerReturn(const QJsonObject& batch);
    void undo(const QJsonObject& batch);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QList<RecordAction> batchActions();
    void buildCards(QWidget* body);
    void runAction(const QJsonObject& batch, const QString& key);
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
    // The batches whose undo is asked or on its way, and those of them already sent.
    QSet<QString> m_undoAsked;
    QSet<QString> m_undoing;
    // The batch files whose address is being asked: a second press would open the file twice.
    QSet<QString> m_downloading;
    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    DataTable* m_table = nullptr;
    DataCardList* m_cards = nullptr;
};

} // namespace oravela
