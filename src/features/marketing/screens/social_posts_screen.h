#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class ClockTimer;
class ConversationFilterChip;
class EmptyState;
class GrowWhileNearEnd;
class PageScaffold;
class SocialConnectionCard;

// The clinic's social posts at "/marketing/redes-sociais": the scheduler's connection card, the status
// chips (both stay above an empty list so a filter can be undone), one card per post with its actions, and
// the connection started in the browser (re-read 90 s later) or ended.
class SocialPostsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SocialPostsScreen(QWidget* parent = nullptr);
    ~SocialPostsScreen() override;

    void load();
    void setStatusFilter(const std::optional<QString>& status);
    void publish(const QString& id);
    void markPublished(const QString& id);
    void deletePost(const QString& id);
    void connectPostiz();
    // The post form: a new post without one, else that post; the list reloads once it was stored.
    void openForm(const std::optional<QJsonObject>& post = std::nullopt);
    void disconnectPostiz();

    PageScaffold* scaffold() const { return m_page; }
    const LoadState<JsonList>& posts() const { return m_posts; }
    const std::optional<QJsonObject>& postizConfig() const { return m_config; }
    const std::optional<QString>& statusFilter() const { return m_filter; }
    bool isConnecting() const { return m_connecting; }
    bool isPublishing(const QString& id) const { return m_publishing.contains(id); }
    SocialConnectionCard* connectionCard() const { return m_connection; }
    const QList<ConversationFilterChip*>& statusChips() const { return m_chips; }
    EmptyState* emptyState() const { return m_empty; }
    // The cards made so far, in the list's order: the first screens of it, more as the page is scrolled.
    QList<QWidget*> cards() const;

private:
    void showPosts(QCoro::Task<JsonList> posts);
    QWidget* buildHeader();
    QWidget* buildChips();
    void loadPostiz(std::function<void()> after = {});
    void fillMenu(QMenu& menu, const QJsonObject& post);
    void showConfig();
    void refresh();
    void rebuildCards();
    // Lets go of the keyboard held in a card and answers that card's index, or -1.
    int takeKeyboardFromCards();
    // Makes the cards up to `upTo`; answers false when every post already had its card.
    bool addCards(qsizetype upTo);
    void finishConnectWait();
    void notice(const QString& text);

    LoadState<JsonList> m_posts;
    // The posts the cards are made from, the list as it was at the last rebuild.
    JsonList m_cardPosts;
    // The configuration the cards were made with (their destination badges read its channels).
    std::optional<QJsonObject> m_cardConfig;
    std::optional<QJsonObject> m_config;
    std::optional<QString> m_filter;
    bool m_connecting = false;
    // From the confirmed disconnect to its answer: a second press asks nothing and sends nothing.
    bool m_disconnecting = false;
    // Whether the scheduler's configuration answered (or failed): the cards show its channels, so they wait
    // for it rather than being made twice.
    bool m_configRead = false;
    QSet<QString> m_publishing;
    // The posts being marked as published: the entry is off until the answer, so the change goes once.
    QSet<QString> m_marking;
    // A publication whose answer was lost is asked again under its first key: the service posts it once.
    RetriedWrite<QString> m_publishWrites;
    // The records whose deletion is asked or on its way: pressing Excluir again meanwhile does nothing.
    QSet<QString> m_deleting;
    std::function<void()> m_cancelListener;
    std::unique_ptr<ClockTimer> m_wait;
    PageScaffold* m_page = nullptr;
    QWidget* m_countHost = nullptr;
    GrowWhileNearEnd* m_growth = nullptr;
    AppIconButton* m_refresh = nullptr;
    SocialConnectionCard* m_connection = nullptr;
    QList<ConversationFilterChip*> m_chips;
    QWidget* m_chipRow = nullptr;
    QWidget* m_cardsHost = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    EmptyState* m_empty = nullptr;
};

} // namespace oravela
