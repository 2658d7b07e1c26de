#pragma once

#include "core/json/json_read.h"
#include "features/whatsapp/models/whatsapp_chat_filters.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class BusySpinner;
class ConversationFilterChip;
class ConversationListView;
class HorizontalDragScrollView;
class PressableWidget;
class WhatsAppChatState;

// The WhatsApp page's list pane: the band with the connection line, the count and the "Atualizar" and "Nova
// conversa" buttons; the strip that offers to reconnect; the search; the filter chips with the contact,
// owner and team menu; the numbers' chips; the list itself with its paging row, or why it is empty; and the
// "Nova conversa" button at the bottom.
class WhatsAppConversationPane : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppConversationPane(WhatsAppChatState& state, QWidget* parent = nullptr);

    ConversationListView* list() const { return m_list; }
    QLineEdit* search() const { return m_search; }
    PressableWidget* disconnectedStrip() const { return m_strip; }
    // Empties the search field without asking anything.
    void clearSearch();
    // The bottom button leaves room for a button floating over the page's corner.
    void setUnderFab(bool underFab);

Q_SIGNALS:
    void createRequested();
    void reconnectRequested();
    void settingsRequested();

private:
    QWidget* buildHeader();
    QWidget* buildStrip();
    QWidget* buildFilters();
    QWidget* buildBody();
    WhatsAppChatFilters filtersAsTyped() const;
    void submitSearch();
    void openContactMenu();
    QCoro::Task<> refreshAll();
    void redraw();
    void redrawList();
    void redrawChips();
    void redrawNumbers();

    WhatsAppChatState& m_state;
    QLabel* m_statusDot = nullptr;
    QLabel* m_statusText = nullptr;
    BusySpinner* m_statusSpinner = nullptr;
    PressableWidget* m_statusLine = nullptr;
    QLabel* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    PressableWidget* m_strip = nullptr;
    QLabel* m_stripText = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPair<int, ConversationFilterChip*>> m_chips;
    ConversationFilterChip* m_contactChip = nullptr;
    ConversationFilterChip* m_clearChip = nullptr;
    HorizontalDragScrollView* m_numbers = nullptr;
    JsonList m_shownNumbers;
    std::optional<QString> m_shownInstance;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_body = nullptr;
    ConversationListView* m_list = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_create = nullptr;
    QHBoxLayout* m_createRow = nullptr;
};

} // namespace oravela
