#pragma once

#include <QJsonObject>
#include <QWidget>

class QHBoxLayout;
class QUrl;
class QMenu;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class ElidedLabel;
class FlowLayout;
class SocialInboxState;

// The selected conversation's header: the channel mark, the title and channel, the assignment and tag
// menus and the open/closed button, and a line with the assignee and the tags. Compact adds "Voltar".
class SocialChatHeader : public QWidget
{
    Q_OBJECT

public:
    explicit SocialChatHeader(SocialInboxState& state, QWidget* parent = nullptr);

    void setCompact(bool compact);
    void refresh();

    AppIconButton* assignButton() const { return m_assign; }
    AppIconButton* tagButton() const { return m_tag; }
    AppIconButton* statusButton() const { return m_status; }
    AppIconButton* backButton() const { return m_back; }
    // The menu opened last (while it is open).
    QMenu* openMenu() const { return m_menu; }

private:
    void openAssignMenu();
    void openTagMenu();
    void popup(QMenu* menu, QWidget* under);
    void rebuildBadges(const QJsonObject& conversation);
    void showArrivedPhoto(const QUrl& url);

    SocialInboxState& m_state;
    AppIconButton* m_back;
    QWidget* m_mark;
    ElidedLabel* m_title;
    ElidedLabel* m_channel;
    AppIconButton* m_assign;
    AppIconButton* m_tag;
    AppIconButton* m_status;
    QWidget* m_badges;
    FlowLayout* m_badgeFlow;
    QMenu* m_menu = nullptr;
};

} // namespace oravela
