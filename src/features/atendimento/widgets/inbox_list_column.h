#pragma once

#include <QWidget>

class QBoxLayout;
class QStackedWidget;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class ConversationListView;
class CountBadge;
class ErrorState;
class FilterBar;
class InboxState;

// The inbox's list column: the header (title, count, refresh, "Nova conversa"), the filter bar with its
// status, channel and reading chips, and the conversation list (a spinner while the first list loads,
// "Nenhuma conversa" when it is empty).
class InboxListColumn : public QWidget
{
    Q_OBJECT

public:
    explicit InboxListColumn(InboxState& state, QWidget* parent = nullptr);

    ConversationListView* list() const { return m_list; }
    FilterBar* filterBar() const { return m_filterBar; }
    AppChipSelect* statusChip() const { return m_status; }
    AppChipSelect* channelChip() const { return m_channel; }
    AppChipSelect* unreadChip() const { return m_unread; }
    AppIconButton* refreshButton() const { return m_refresh; }
    AppBadge* countBadge() const { return m_count; }
    ErrorState* failure() const { return m_failure; }
    // The filter bar's box, lent to the board while it shows and given back here.
    QWidget* filtersBox() const { return m_filtersBox; }
    void restoreFilters();

Q_SIGNALS:
    void createRequested();
    void signatureRequested();
    void instagramRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    void redraw();
    void redrawList();
    void fitTitleRow();

    InboxState& m_state;
    QBoxLayout* m_titleRow = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_viewSwitch = nullptr;
    AppBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppCreateButton* m_compactCreate = nullptr;
    AppCreateButton* m_wideCreate = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppChipSelect* m_status = nullptr;
    AppChipSelect* m_channel = nullptr;
    AppChipSelect* m_unread = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_filtersBox = nullptr;
    ConversationListView* m_list = nullptr;
    ErrorState* m_failure = nullptr;
};

} // namespace oravela
