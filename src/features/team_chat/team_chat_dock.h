#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace oravela {

class ChatHeadBubble;
class FloatingSurfaceWatch;
class ChatWindow;
class TeamChatButton;
class TeamChatPanel;

// The team chat over the shell's page area: the chat button with the unread count, the conversation panel,
// the open conversations as windows beside it, minimised ones as chat heads that can be dragged anywhere,
// and the centre pop-up. On a window below 960 px (or an area too narrow for a window beside the panel) one
// thing at a time fills the area. Only what it shows takes the
// pointer; the page stays usable around it.
class TeamChatDock : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatDock(QWidget* parent);
    ~TeamChatDock() override;

    // The page area under the dock, whose controls the chat's discs keep off (the kit's floating rule).
    void setSurface(QWidget* surface);

    TeamChatButton* button() const { return m_button; }
    TeamChatPanel* panel() const { return m_panel; }
    ChatWindow* windowOf(const QString& conversationId) const;
    ChatHeadBubble* headOf(const QString& conversationId) const;
    QWidget* popup() const { return m_popup; }

    static constexpr int narrowBelow = 960;
    static constexpr int cardWidth = 320;
    static constexpr int cardHeight = 440;
    static constexpr int margin = 16;
    static constexpr int disc = 39;
    // The narrowest area that holds a window beside the panel.
    static constexpr int desktopFrom = 2 * margin + 2 * cardWidth + 8;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed
    {
        QPointer<QWidget> frame;
        QPointer<ChatWindow> window;
        bool standalone = false;
    };

    bool hasDesktopLayout() const;
    void relayout();
    void layoutDesktop(QRegion& shown);
    void layoutNarrow(QRegion& shown);
    void layoutPopup(QRegion& shown);
    void syncHeads();
    ChatWindow* placeWindow(const QString& id, bool standalone, const QRect& box);
    void dropWindowsBut(const QSet<QString>& kept);
    void ensurePanel();
    void placeDisc(QWidget* disc, QPointF circleBottomRight);
    void stackOnTop(QWidget* widget);
    void restack();
    void startHeadDrag(const QString& id, QPointF globalPosition);
    void dragHead(const QString& id, QPointF delta);
    double reservedHeight() const;
    QPoint clearedCorner(int right, int bottom) const;
    void tellSoundError();
    void leaveRoomUnderButton();

    TeamChatButton* m_button;
    QPointer<QWidget> m_surface;
    std::unique_ptr<FloatingSurfaceWatch> m_surfaceWatch;
    QPointer<QWidget> m_panelCard;
    TeamChatPanel* m_panel = nullptr;
    QHash<QString, Placed> m_windows;
    QHash<QString, QPointer<ChatHeadBubble>> m_heads;
    QPointer<QWidget> m_barrier;
    QPointer<QWidget> m_popup;
    bool m_relayoutQueued = false;
    // What a layout pass puts on top, bottom to top.
    QList<QWidget*> m_stacking;
    std::optional<QString> m_toldSoundError;
    // The page's painted lists under the button, given room under their last row.
    QList<QPointer<QAbstractScrollArea>> m_roomedLists;
};

} // namespace oravela
