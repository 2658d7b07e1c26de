#pragma once

#include "core/json/json_read.h"
#include "core/widgets/conversation/message_bubble.h"
#include "core/widgets/conversation/message_media_addresses.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <optional>

class QPropertyAnimation;
class QVariantAnimation;

namespace oravela {

class MessageBubbleDelegate;
class MessageThreadModel;

// The thread of the open conversation: one painted bubble per message (a five-thousand-message thread
// scrolls like a short one), opened at its newest message. Refreshes name their conversation and are
// dropped for any other; they keep the reader's place (the message at the top stays put, older messages
// put in front included) unless the reader was at the newest end, which then stays in view. Rows are laid
// out on guessed heights; the rows coming into view are measured exactly before they are drawn, keeping
// in place what the reader already saw.
class MessageThreadView : public QListView
{
    Q_OBJECT

public:
    MessageThreadView(MessageBubbleAdapter adapter, MessageMediaAddresses::Fetch fetchAddress, MessageThreadLook look,
        QWidget* parent = nullptr);
    ~MessageThreadView() override;

    // The thread of a conversation (none: empty), from its newest message.
    void showThread(const std::optional<QString>& conversationId, const JsonList& messages);
    // Answers whether the answer was for the conversation shown. With `followNewest`, messages added at the
    // end are scrolled into view.
    bool refresh(const QString& conversationId, const JsonList& messages, bool followNewest);
    void setOlder(bool hasOlder, bool loading);
    // Bubbles grow up to `width` from now on; the reader keeps their place.
    void setMaxBubbleWidth(int width);
    // Glides (300 ms) to the newest message when shown, else jumps there.
    void scrollToNewest();
    bool isAtNewest() const;
    // How far (px) the reader is above the newest end.
    int distanceFromNewest() const;
    // Centres a message in view; false when the thread does not hold it.
    bool scrollToMessage(const QString& messageId);
    // The highlighted bubble's border fades in, or out, over 250 ms (at once with reduced motion); `done` runs
    // once the fade has ended, unless another fade took its place.
    void fadeHighlight(bool in, std::function<void()> done = {});

    MessageThreadModel& thread() const { return *m_model; }
    MessageMediaAddresses& media() const { return *m_media; }
    MessageBubbleDelegate& bubbles() const { return *m_delegate; }

    void doItemsLayout() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void olderRequested();
    void openRequested(const QJsonObject& message);
    void downloadRequested(const QJsonObject& message);
    void actionsRequested(const QJsonObject& message, QPoint globalPosition);
    void linkActivated(const QString& address);
    void attachmentRequested(const QJsonObject& message, int attachment);
    void footerActionRequested(const QJsonObject& message);
    void bubbleClicked(const QJsonObject& message);

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Enter or Space opens the current row (older messages, a message's file); the menu key or Shift+F10
    // asks for its actions.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Anchor
    {
        QString id;
        int offset = 0;
    };
    // The place to keep once a thread changed while hidden is shown.
    struct HiddenPlace
    {
        bool atEnd = false;
        std::optional<Anchor> anchor;
    };

    void keepPlaceWhile(const std::function<void()>& change);
    std::optional<Anchor> topAnchor() const;
    std::optional<Anchor> measuredAnchor() const;
    void measureRowsInView();
    // Lays the rows out again, then shows the newest end or puts the anchor back where it was.
    void layOutKeeping(bool atEnd, const std::optional<Anchor>& anchor);
    void measureNewestRows();
    bool measureShownRows();
    void restore(const Anchor& anchor);
    void remeasure(const QList<int>& rows);
    void mediaChanged(const QString& storedFileId);
    void pictureArrived(const QUrl& address);
    std::optional<QJsonObject> messageOfRow(int row) const;

    MessageThreadModel* m_model;
    MessageMediaAddresses* m_media;
    MessageBubbleDelegate* m_delegate;
    QPointer<QPropertyAnimation> m_glide;
    QVariantAnimation* m_highlightFade = nullptr;
    std::function<void()> m_highlightFaded;
    std::optional<HiddenPlace> m_hiddenPlace;
    bool m_measuring = false;
};

} // namespace oravela
