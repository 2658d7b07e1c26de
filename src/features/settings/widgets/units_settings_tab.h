#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>
#include <optional>

namespace oravela {

class DataCardList;
class PageScaffold;

// The account's units (branches): users with "settings.write" create and edit them and open a unit's
// set-up; the owner deletes a unit that has no history. Every write is followed by a refresh of the
// session's units (switcher and scope) and a reload. While a write runs no other starts.
class UnitsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit UnitsSettingsTab(QWidget* parent = nullptr);
    ~UnitsSettingsTab() override;

    void load();
    // {units, duplication_topics} of the last load that succeeded.
    const LoadState<QJsonObject>& state() const { return m_state; }
    JsonList units() const;
    bool canWrite() const;
    bool isBusy() const { return m_busy; }
    RecordCardContent cardContent() const;

    void createUnit();
    void editUnit(const QJsonObject& unit);
    void deleteUnit(const QJsonObject& unit);
    void openUnitSetup(const QJsonObject& unit);

private:
    void loaded(std::exception_ptr error);
    void redraw();
    void rebuildActions(bool write);
    void setBusy(bool busy);
    void readAgainAfterUnknownSave();
    bool withCnes() const;

    LoadState<QJsonObject> m_state;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
    QList<QWidget*> m_createButtons;
    std::optional<bool> m_shownWrite;
    qsizetype m_shownCount = -1;
    bool m_busy = false;
    // The unit just created: its set-up opens once the reloaded list holds it.
    std::optional<QString> m_setupAfterLoad;
};

} // namespace oravela
