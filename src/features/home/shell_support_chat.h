#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QWidget;

namespace oravela {

class SupportChatPanel;

// Marks the panels of the shell's side column (notifications, support), which a narrow window shows over the
// whole body.
inline constexpr const char* shellSidePanelProperty = "shellSidePanel";

// The support chat in the shell's side column: the panel is made while the chat is open and removed when it
// closes; the chat and the notifications panel never stand side by side; the search palette's "Perguntar ao
// Suporte" opens it with the text that found nothing.
class ShellSupportChat : public QObject
{
    Q_OBJECT

public:
    ShellSupportChat(QBoxLayout& column, QWidget& host, QObject* parent);
    ~ShellSupportChat() override;

    // The support button: opening the chat closes the notifications first.
    static void toggleFromButton();

private:
    void follow();

    QBoxLayout& m_column;
    QWidget& m_host;
    QPointer<SupportChatPanel> m_panel;
};

} // namespace oravela
