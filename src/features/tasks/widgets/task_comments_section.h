#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"

#include <QIcon>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class BusySpinner;
class RichTextController;
class RichTextEditor;
class TaskSectionPages;

// The comments of one task, oldest first, and a composer for a new one (Ctrl+Enter sends, as "Comentar"
// does). It loads and sends on its own, apart from the task's save; the composer is locked while its comment
// is on its way. A list that could not be loaded says
// so with a retry instead of claiming the task has no comments.
class TaskCommentsSection : public QWidget
{
    Q_OBJECT

public:
    explicit TaskCommentsSection(QString taskId, QWidget* parent = nullptr);
    ~TaskCommentsSection() override;

    void load();
    void send();
    const JsonList& comments() const { return m_comments; }
    bool isLoading() const { return m_loading; }
    bool isSending() const { return m_sending; }
    bool loadFailed() const { return m_failed; }
    RichTextEditor* composer() const { return m_editor; }

Q_SIGNALS:
    void sendingChanged();

private:
    void redraw();
    void setSending(bool sending);
    QWidget* commentTile(const QJsonObject& comment, QWidget* parent);
    void listed(quint64 ticket, JsonList comments);
    void copyComment(const QJsonObject& comment);

    QString m_taskId;
    JsonList m_comments;
    bool m_loading = true;
    bool m_sending = false;
    bool m_failed = false;
    quint64 m_loadTicket = 0;
    // Comments stored while the list was being read: an answer read before them would leave them out.
    JsonList m_sentDuringLoad;
    std::unique_ptr<RichTextController> m_draft;
    // A comment whose answer was lost goes again under its first keys.
    UnansweredSends m_sends;
    QScrollArea* m_scroll;
    TaskSectionPages* m_states;
    QWidget* m_list = nullptr;
    RichTextEditor* m_editor;
    QPushButton* m_comment;
    BusySpinner* m_spinner;
    QIcon m_sendIcon;
};

} // namespace oravela
