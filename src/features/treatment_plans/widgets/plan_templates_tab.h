#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QResizeEvent;

namespace oravela {

class CountBadge;
class DataCardList;
class EmptyState;
class FilterBar;
class PageScaffold;

// The clinic's treatment-plan templates ("Planos de Acompanhamento", the settings tab "planos-modelos"):
// searched by title or description, newest first, opened and created in the plan editor, duplicated, and
// deleted with a reason. Plans made from a deleted template keep their content.
class PlanTemplatesTab : public QWidget
{
    Q_OBJECT

public:
    explicit PlanTemplatesTab(QWidget* parent = nullptr);

    const LoadState<JsonList>& state() const { return m_state; }
    JsonList shownTemplates() const;
    void load();
    void duplicate(const QJsonObject& planTemplate);
    void remove(const QJsonObject& planTemplate);
    // The deletion as the reason dialog sends it; a failure is thrown to the dialog.
    QCoro::Task<> sendDeletion(QString id, QString reason);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    QPushButton* createButton();
    // The tiles' look: on a compact window without the avatar and the chevron, so the buttons keep their room.
    RecordCardContent tiles(bool compact);

    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filters = nullptr;
    DataCardList* m_cards = nullptr;
    EmptyState* m_noMatch = nullptr;
    std::optional<bool> m_compactTiles;
    // The templates whose deletion is running: their delete buttons rest meanwhile, each until its own answer.
    QSet<QString> m_deleting;
    // A template duplicated again after a lost answer keeps its key: one copy.
    RetriedWrite<QString> m_duplicates;
    // The templates whose copy is on its way: their Duplicar is faded and does nothing.
    QSet<QString> m_duplicating;
};

} // namespace oravela
