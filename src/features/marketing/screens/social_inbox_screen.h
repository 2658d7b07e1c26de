#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace oravela {

class ConversationFilterChip;
class ConversationListView;
class FilterBar;
class PageScaffold;
class SocialChatPanel;
class SocialInboxState;

// "Comunicação Social": every channel's attendance conversations in one inbox, filtered by channel,
// status, tag, assignee and unanswered, with the selected conversation beside the list (from 900 px) or
// in its place.
class SocialInboxScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SocialInboxScreen(QWidget* parent = nullptr);
    ~SocialInboxScreen() override;

    SocialInboxState& state() const { return *m_state; }
    PageScaffold* page() const { return m_page; }
    FilterBar* filterBar() const { return m_filters; }
    ConversationListView* list() const { return m_list; }
    SocialChatPanel* chat() const { return m_chat; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* tagsButton() const { return m_manageTags; }
    QPushButton* inboundButton() const { return m_inbound; }
    // The filter chip of that label, if shown.
    ConversationFilterChip* chip(const QString& label) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    void rebuildChips();
    void refreshPage();
    void refreshCount();
    void relayout();
    void showTagManager();

    SocialInboxState* m_state;
    PageScaffold* m_page;
    QWidget* m_countHost;
    // The count the header's badge shows; none before the first.
    int m_shownCount = -1;
    QPushButton* m_inbound;
    QPushButton* m_manageTags;
    QPushButton* m_refresh;
    FilterBar* m_filters;
    QList<ConversationFilterChip*> m_chips;
    QStringList m_chipKey;
    QWidget* m_body;
    ConversationListView* m_list;
    QWidget* m_divider;
    SocialChatPanel* m_chat;
};

} // namespace oravela
