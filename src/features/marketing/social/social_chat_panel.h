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
// thread of another conversation) and the composer.
class SocialChatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SocialChatPanel(SocialInboxState& state, QWidget* parent = nullptr);

    void setCompact(bool compact);
    // The panel fills the height it is given; its wrapped texts, those of hidden faces too, would otherwise be
    // measured again at every layout pass of the page.
    bool hasHeightForWidth() const override { return false; }

    SocialChatHeader* header() const { return m_header; }
    MessageThreadView* thread() const { return m_thread; }
    SocialComposer* composer() const { return m_composer; }
    ErrorState* threadError() const { return m_error; }
    // Which face the thread area shows now.
    QWidget* threadFace() const;

    void openAttachment(const QJsonObject& message, int attachment);
    void openEmail(const QJsonObject& message);

private:
    void selectionChanged();
    void threadChanged();
    void flagsChanged();

    SocialInboxState& m_state;
    QStackedWidget* m_pages;
    EmptyState* m_none;
    QWidget* m_conversation;
    SocialChatHeader* m_header;
    QStackedWidget* m_threadPages;
    BusySpinner* m_spinner;
    ErrorState* m_error;
    EmptyState* m_noMessages;
    MessageThreadView* m_thread;
    SocialComposer* m_composer;
    QString m_shownId;
};

} // namespace oravela
