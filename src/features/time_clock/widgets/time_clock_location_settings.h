#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QProgressBar;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;

// "Locais para bater ponto": the clinic's allowed punch places, each editable and removable, and "Novo
// local" while fewer than fifty are listed. Every change sends the whole list and shows the list the
// service answers; a refused change keeps what was shown.
class TimeClockLocationSettings : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockLocationSettings(QWidget* parent = nullptr);
    ~TimeClockLocationSettings() override;

    const LoadState<JsonList>& state() const { return m_state; }
    JsonList locations() const { return m_state.value().value_or(JsonList()); }
    bool isSaving() const { return m_saving; }
    AppCreateButton* createButton() const { return m_create; }

    // Stores the list the service answered after a save.
    void storeList(JsonList locations);

private:
    void load();
    void render();
    QWidget* buildBody();
    QWidget* buildList(const JsonList& locations);
    QWidget* buildPlace(const QJsonObject& place, qsizetype index, QWidget* parent);
    void edit(std::optional<qsizetype> index);
    QCoro::Task<void> remove(qsizetype index);
    QCoro::Task<void> saveList(JsonList locations);
    void setSaving(bool saving);

    LoadState<JsonList> m_state;
    bool m_saving = false;
    // A removal sent again after a lost answer (the same list) goes under its first key.
    RetriedWrite<JsonList> m_removeWrites;
    AppCreateButton* m_create;
    QProgressBar* m_progress;
    QVBoxLayout* m_bodySlot;
    QPointer<QWidget> m_body;
};

} // namespace oravela
