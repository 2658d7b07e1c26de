#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <exception>

class QLineEdit;
class QLabel;

namespace oravela {

class AppCreateButton;
class CountBadge;
class DataCardList;
class PageScaffold;

// What the rooms tab loads at once.
struct RoomsData
{
    JsonList rooms;
    JsonList units;
    JsonList members;
    // Why the members could not be loaded; empty when they were.
    QString membersError;
};

// The clinic's rooms, active and inactive: search, create and edit in the room dialog, switch a room on
// or off, delete. `embedded` is the section of a settings dialog; otherwise it is a settings page.
class RoomsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit RoomsSettingsTab(bool embedded, QWidget* parent = nullptr);
    ~RoomsSettingsTab() override;

    void load();
    // The rooms matching the search, in the service's order.
    JsonList filteredRooms() const;
    const LoadState<RoomsData>& state() const { return m_state; }
    bool canWrite() const;
    // How a room's card is drawn.
    RecordCardContent cardContent();

    void openConfig(const std::optional<QJsonObject>& existing);
    void toggleActive(const QJsonObject& room);
    void deleteRoom(const QJsonObject& room);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildBody();
    void loaded(std::exception_ptr error);
    void redraw();
    void rebuildActions(bool write, int total);
    void showRooms();
    // Sets the cards only when they differ, keeping the current card by its id.
    void showCompactness();
    void showCards(const JsonList& rooms);
    void setRoomActive(const QString& id, bool active);
    // Why the room dialog cannot open now, or empty when it can.
    QString editingBlockedReason() const;

    bool m_embedded;
    LoadState<RoomsData> m_state;
    PageScaffold* m_scaffold = nullptr;
    QLineEdit* m_search = nullptr;
    DataCardList* m_cards = nullptr;
    QLabel* m_noMatch = nullptr;
    CountBadge* m_count = nullptr;
    std::optional<bool> m_shownWrite;
    int m_shownTotal = -1;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
    // Rooms whose status change is on its way: a second click (a double click) waits for its answer.
    QSet<QString> m_switching;
};

} // namespace oravela
