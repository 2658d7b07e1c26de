#pragma once

#include <QJsonObject>
#include <QWidget>

class QStackedWidget;

namespace oravela {

class BusySpinner;
class EmptyState;
class ErrorState;
class MessageThreadView;
class SocialChatHeader;
class SocialComposer;
class SocialInboxState;

// The conversation side of the social inbox: "Selecione uma conversa" without a selection; else the
// header, the thread (a spinner while it loads, an error with retry when a first load failed, never the
// thread of another conversation) and the composer. Those are made when first needed: a page opened on a
// long list shows none of them.
class SocialChatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SocialChatPanel(SocialInboxState& state, QWidget* parent = nullptr);

    void setCompact(bool compact);
    // The panel fills the height it is given; its wrapped texts, those of hidden faces too, would otherwise be
    // measured again at every layout pass of the page.
    bool hasHeightForWidth() const override { return false; }

    SocialChatHeader* header();
    MessageThreadView* thread();
    SocialComposer* composer();
    ErrorState* threadError();
    // Which face the thread area shows now.
    QWidget* threadFace();

    void openAttachment(const QJsonObject& message, int attachment);
    void openEmail(const QJsonObject& message);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeConversation();
    void fitBubbles();
    void selectionChanged();
    void threadChanged();
    void flagsChanged();

    SocialInboxState& m_state;
    QStackedWidget* m_pages;
    EmptyState* m_none;
    QWidget* m_conversation = nullptr;
    SocialChatHeader* m_header = nullptr;
    QStackedWidget* m_threadPages = nullptr;
    BusySpinner* m_spinner = nullptr;
    ErrorState* m_error = nullptr;
    EmptyState* m_noMessages = nullptr;
    MessageThreadView* m_thread = nullptr;
    SocialComposer* m_composer = nullptr;
    QString m_shownId;
    bool m_compact = false;
};

} // namespace oravela
