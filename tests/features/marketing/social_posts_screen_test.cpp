// The social posts page against the development service, the browser and the clock faked: the status chips
// with an empty filter undone, the cards' badges, publishing (once at a time, the 409 notices), the
// scheduler's connection started and waited for, and the disconnect. Also the label and notice tables.

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/auth/cloud_authorization.h"
#include "features/marketing/models/social_post_rules.h"
#include "features/marketing/screens/social_posts_screen.h"
#include "features/marketing/social/social_connection_card.h"

#include "dev_context.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Gathers the labels of the badges now on screen below root, in the order findChildren walks the
// tree. Tests compare the whole list, so a badge that is hidden, or stands on a hidden page, must
// be left out, and a change in the order in which a card creates its badges shows up here as a
// failure.
QStringList badgeLabels(QWidget* root)
{
    QStringList labels;
    for (AppBadge* badge : root->findChildren<AppBadge*>()) {
        if (badge->isVisible())
            labels.append(badge->label());
    }
    return labels;
}

TEST(SocialPostRulesTest, PlatformsReadByTheirLowerCasedKey)
{
    // Keys are matched without regard to case: "TWITTER" finds the same entry as its small-letter
    // form would. A key outside the table is shown with a capital first letter and the rest small,
    // so both "myspace" and "MySpace" give "Myspace", with "public" as the icon.
    const struct
    {
        const char* provider;
        const char* label;
        const char* icon;
    } cases[] = {
        { "instagram-standalone", "Instagram", "photo_camera" },
        { "linkedin-page", "LinkedIn", "work" },
        { "TWITTER", "X", "alternate_email" },
        { "youtube", "YouTube", "smart_display" },
        { "mastodon", "Mastodon", "public" },
        { "myspace", "Myspace", "public" },
        { "MySpace", "Myspace", "public" },
        { "", "Rede", "public" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(socialPlatformLabel(QString::fromUtf8(c.provider)), QString::fromUtf8(c.label));
        EXPECT_EQ(socialPlatformIcon(QString::fromUtf8(c.provider)), QString::fromUtf8(c.icon));
        // Comparing names alone would also pass for an icon the registry does not have, which
        // could then not be drawn, so the name is looked up there as well.
        EXPECT_TRUE(hasIcon(socialPlatformIcon(QString::fromUtf8(c.provider))));
    }
}

TEST(SocialPostRulesTest, StatusesAndConnection)
{
    // A post without a status counts as a draft. A status the tables do not know keeps its raw
    // word as label, as "archived" does below, and takes the neutral tone, so a new status from
    // the service still reads as something.
    EXPECT_EQ(socialPostStatus(QJsonObject()), u"draft");
    EXPECT_EQ(socialPostStatusLabel(QStringLiteral("draft")), u"Rascunho");
    EXPECT_EQ(socialPostStatusLabel(QStringLiteral("archived")), u"archived");
    EXPECT_EQ(socialPostStatusTone(QStringLiteral("scheduled")), BadgeTone::gold);
    EXPECT_EQ(socialPostStatusTone(QStringLiteral("published")), BadgeTone::success);
    EXPECT_EQ(socialPostStatusTone(QStringLiteral("other")), BadgeTone::neutral);
    EXPECT_FALSE(isPostizConnected(std::nullopt));
    // Only the JSON boolean true means connected; the string "true" does not. The next check shows
    // that "configured" set to false does not overrule a true "connected".
    EXPECT_FALSE(isPostizConnected(QJsonObject { { "connected", "true" } }));
    EXPECT_TRUE(isPostizConnected(QJsonObject { { "configured", false }, { "connected", true } }));
}

TEST(SocialPostRulesTest, DestinationsAreTheChannelsElseTheNetworks)
{
    // The two channels cover both shapes an entry can have: a text id with a name, and a numeric
    // id with no name.
    const QJsonObject config { { "channels",
        QJsonArray { QJsonObject { { "id", "c1" }, { "provider", "linkedin-page" }, { "name", "Clínica" } },
            QJsonObject { { "id", 7 }, { "provider", "facebook" } } } } };
    // Traced: "c1" finds the first channel and gives platform and name; the number 7 finds the
    // second by its numeric id and gives the platform alone; "gone" matches no channel and becomes
    // "Rede". The networks entry is ignored because the channel list is not empty.
    const QJsonObject toChannels { { "target_channel_ids", QJsonArray { "c1", 7, "gone" } },
        { "networks", QJsonArray { "x" } } };
    const QList<SocialBadgeText> channels { { QStringLiteral("LinkedIn · Clínica"), QStringLiteral("work") },
        { QStringLiteral("Facebook"), QStringLiteral("facebook") },
        { QStringLiteral("Rede"), QStringLiteral("public") } };
    EXPECT_EQ(socialPostDestinations(toChannels, config), channels);
    // An empty channel list falls back to the networks. An unknown network keeps its raw spelling
    // here, "orkut", whereas socialPlatformLabel would put a capital on an unknown key.
    const QJsonObject toNetworks { { "target_channel_ids", QJsonArray() },
        { "networks", QJsonArray { "linkedin", "orkut" } } };
    const QList<SocialBadgeText> networks { { QStringLiteral("LinkedIn"), QStringLiteral("work") },
        { QStringLiteral("orkut"), QStringLiteral("public") } };
    EXPECT_EQ(socialPostDestinations(toNetworks, config), networks);
    // The connection card fills in "Canal" for a channel without a name, while the same channel as
    // a post's destination, above, reads just "Facebook". The two lists are therefore not
    // interchangeable.
    const QList<SocialBadgeText> connected { { QStringLiteral("LinkedIn · Clínica"), QStringLiteral("work") },
        { QStringLiteral("Facebook · Canal"), QStringLiteral("facebook") } };
    EXPECT_EQ(postizChannelBadges(config), connected);
}

TEST(SocialPostRulesTest, PublishNotices)
{
    const ApiRequest request = ApiRequest::post(QStringLiteral("/v1/marketing/social-posts/p/publish"));
    // The service's own "message" wins whatever the status, as the first and last rows show.
    // Without one, a 409 gives the hint to connect an account, whether the body is an object with
    // other keys or plain text, and another status gives the general failure text.
    const struct
    {
        int status;
        QJsonValue body;
        const char* notice;
    } cases[] = {
        { 409, QJsonObject { { "message", "Canal expirado." } }, "Canal expirado." },
        { 409, QJsonObject { { "detail", "x" } }, "Conecte uma conta Postiz para publicar nas redes." },
        { 409, QJsonValue(QStringLiteral("texto")), "Conecte uma conta Postiz para publicar nas redes." },
        { 500, QJsonObject {}, "Não foi possível publicar nas redes." },
        { 422, QJsonObject { { "message", "Imagem grande demais." } }, "Imagem grande demais." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        // The function under test takes an exception_ptr, the form in which a caught failure
        // travels, so the failure is wrapped without being thrown.
        const auto error = std::make_exception_ptr(RequestFailure(request, c.status, c.body, {}));
        EXPECT_EQ(socialPublishFailureText(error), QString::fromUtf8(c.notice));
    }
    // An exception that is not a RequestFailure has no status or body to read, and its own text
    // must not reach the user: the general notice is expected, not "x".
    EXPECT_EQ(socialPublishFailureText(std::make_exception_ptr(std::runtime_error("x"))),
        u"Não foi possível publicar nas redes.");
    EXPECT_EQ(socialPublishDoneText(QJsonObject()), u"Post enviado às redes.");
    EXPECT_EQ(socialPublishDoneText(QJsonObject { { "message", "Feito." } }), u"Feito.");
}

// Opens the page with time and browser under the test's control. The overrides go in during SetUp,
// before a page exists, so that the page finds the fakes when it asks the scope for them. The
// tests then change the store, act on the page and look at the requests, the notices and the
// widgets.
class SocialPostsScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWith(oauthUrlOpenerProvider, [this](ProviderScope&) {
            // The lambda reads browserOpens at the moment of the call, so a test may change it
            // after SetUp. The address is recorded before the answer is given, so an attempt that
            // fails is counted in opened too.
            return std::make_unique<OAuthUrlOpener>([this](const QUrl& url) {
                opened.append(url);
                return browserOpens;
            });
        });
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        // Comes before the base TearDown because it still needs the window, and because an ASSERT
        // that returned early can leave a menu or dialog open.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    SocialPostsScreen* open()
    {
        auto* screen = show(new SocialPostsScreen);
        // The cards need both answers, the posts and the scheduler's configuration, so both are
        // waited for. EXPECT is used because gtest's ASSERT macros need a void function; on a
        // timeout the failure is recorded and the page is still returned.
        EXPECT_TRUE(waitUntil(
            [screen] { return screen->posts().status() == LoadStatus::ready && screen->postizConfig().has_value(); }));
        return screen;
    }

    // Changes the given keys of the stored configuration and leaves the others as they were. A
    // page already open knows nothing of it until it reads the configuration again, which several
    // tests use to let page and service disagree.
    void setConfig(const QJsonObject& changes)
    {
        devService().store().update(QStringLiteral("postiz_config"), QStringLiteral("1"), changes);
    }

    // Finds the first card whose texts or badges contain the content, or null. The match is by
    // substring: "Post número 5" would also fit number 50, but number 5 stands earlier in the list
    // and wins. Call it again after a reload, since the cards may have been made anew and an old
    // pointer may dangle.
    static QWidget* cardOf(SocialPostsScreen* screen, const QString& content)
    {
        for (QWidget* card : screen->cards()) {
            if (shownTexts(card).join(u' ').contains(content) || badgeLabels(card).join(u' ').contains(content))
                return card;
        }
        return nullptr;
    }

    // The picture beside the connection card's title.
    static QImage markOf(QWidget* card)
    {
        for (auto* label : card->findChildren<QLabel*>()) {
            // isVisibleTo looks at hiding only up to the card itself, not at the page around it.
            // If no label carries a picture the result is a null image, which equals none of the
            // drawn icons and so fails the comparison.
            if (label->isVisibleTo(card) && !label->pixmap().isNull())
                return label->pixmap().toImage();
        }
        return {};
    }

    // Images are compared by size and pixels, so the 28 here must stay equal to the size at which
    // the connection card draws its mark.
    static QImage icon(QStringView name, const QColor& color) { return iconPixmap(name, color, 28).toImage(); }

    // Lets a null card through as a null button, so the result of cardOf can be handed in
    // directly. menuEntries clicks its opener without checking it, so there the card has to exist.
    static QAbstractButton* actionsOf(QWidget* card)
    {
        return card ? findNamed<QAbstractButton>(card, QStringLiteral("socialPostActions")) : nullptr;
    }

    // Opens the menu with a real click, reads it and closes it without choosing. A disabled entry
    // gets " (off)" added, so a single list comparison covers wording, order and state. An empty
    // list means that no menu appeared.
    static QStringList menuEntries(QAbstractButton* opener)
    {
        QTest::mouseClick(opener, Qt::LeftButton);
        QMenu* menu = nullptr;
        // The condition assigns as well as tests: once the wait succeeds, menu holds the popup
        // that was found.
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return {};
        QStringList entries;
        for (QAction* action : menu->actions())
            entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        menu->close();
        return entries;
    }

    // The page's time stands still until a test calls advance, so the wait of 90 seconds costs no
    // real time; pendingTimers tells whether that wait is still armed.
    ManualClock clock;
    QList<QUrl> opened;
    // What the fake opener answers: false stands for a browser that could not be started.
    bool browserOpens = true;
};

TEST_F(SocialPostsScreenTest, CardsShowStatusDestinationsAndScheduleOnTheClinicClock)
{
    // 21:00 in UTC is shown as 18:00 on the first card, three hours behind, still on 10 March: the
    // badge must use the clinic's clock and not UTC or the zone of the machine running the test.
    devService().store().update(QStringLiteral("social_posts"), QStringLiteral("sp1"),
        QJsonObject { { "scheduled_at", "2025-03-10T21:00:00Z" } });
    SocialPostsScreen* screen = open();
    ASSERT_EQ(screen->cards().size(), 4);
    EXPECT_TRUE(shows(screen, QStringLiteral("Redes conectadas via Postiz")));
    EXPECT_EQ(badgeLabels(screen->connectionCard()),
        (QStringList { "Instagram · @clinicasorriso", "LinkedIn · Clínica Sorriso", "Facebook · Canal" }));
    EXPECT_EQ(badgeLabels(screen->cards()[0]),
        (QStringList { "Agendado", "Instagram · @clinicasorriso", "10/03/2025 18:00" }));
    EXPECT_EQ(badgeLabels(screen->cards()[1]), (QStringList { "Publicado", "Instagram", "Facebook" }));
    // The last of this post's three targets matches no channel, so it stays in the list as "Rede"
    // instead of being dropped.
    EXPECT_EQ(badgeLabels(screen->cards()[2]),
        (QStringList { "Rascunho", "Instagram · @clinicasorriso", "LinkedIn · Clínica Sorriso", "Rede" }));
    EXPECT_EQ(badgeLabels(screen->cards()[3]), (QStringList { "Rascunho", "Instagram", "mastodon" }));
    // The header's count is laid out again with the list and shows a turn later.
    EXPECT_TRUE(waitUntil([screen] { return badgeLabels(screen).contains(u"4 posts"); }));
    // Card 3 is a draft and offers the full menu. Card 1 is already published, so both publishing
    // and marking are gone from its menu and not merely disabled.
    EXPECT_EQ(menuEntries(actionsOf(screen->cards()[3])),
        (QStringList { "Editar", "Publicar nas redes", "Marcar como publicado", "Excluir" }));
    EXPECT_EQ(menuEntries(actionsOf(screen->cards()[1])), (QStringList { "Editar", "Excluir" }));
    EXPECT_TRUE(button(screen, QStringLiteral("Novo post")));
}

TEST_F(SocialPostsScreenTest, CardsWaitForTheSchedulerAnswerOrItsFailure)
{
    // The cards show the scheduler's channels: made before it answers, they would be made twice.
    service().injectFault(
        "GET", "/v1/marketing/postiz/config", FakeFault { FakeFault::Kind::late, std::chrono::milliseconds(2500) });
    auto* screen = show(new SocialPostsScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->posts().status() == LoadStatus::ready; }));
    // Proves that the test is looking at the moment in between, posts there and configuration
    // still travelling; otherwise the two checks below would say nothing about waiting.
    ASSERT_FALSE(screen->postizConfig().has_value());
    EXPECT_TRUE(screen->cards().isEmpty());
    EXPECT_FALSE(screen->emptyState()->isVisible()) << "the posts are there: no empty list in the meantime";
    // The limit has to be well above the 2500 milliseconds by which the configuration is held
    // back.
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 4; }, std::chrono::seconds(10)));
    EXPECT_TRUE(badgeLabels(screen->cards()[0]).contains(u"Instagram · @clinicasorriso"));

    service().injectFault("GET", "/v1/marketing/postiz/config", FakeFault {}, 3);
    auto* failing = show(new SocialPostsScreen);
    EXPECT_TRUE(waitUntil([failing] { return failing->cards().size() == 4; }, std::chrono::seconds(10)))
        << "a failed answer does not keep the posts away";
}

TEST_F(SocialPostsScreenTest, AnEmptyListStandsAloneButAChosenFilterKeepsItsChips)
{
    // sp2 is the one published post among the four, so turning it into a draft leaves the
    // "published" filter with nothing to show while the list itself is not empty.
    devService().store().update(
        QStringLiteral("social_posts"), QStringLiteral("sp2"), QJsonObject { { "status", "draft" } });
    SocialPostsScreen* screen = open();
    QTest::mouseClick(screen->statusChips()[3], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->posts().status() == LoadStatus::ready; }));
    const auto sent = service().requestsTo("GET", "/v1/marketing/social-posts");
    EXPECT_EQ(sent.back().query.queryItemValue(QStringLiteral("status")), u"published");
    EXPECT_TRUE(screen->cards().isEmpty());
    EXPECT_TRUE(screen->emptyState()->isVisible());
    EXPECT_FALSE(screen->connectionCard()->isVisible()) << "the empty state replaces the body";
    EXPECT_TRUE(screen->statusChips()[3]->isVisible() && screen->statusChips()[3]->isSelected())
        << "kept so that the filter can be undone";
    EXPECT_TRUE(waitUntil([screen] { return badgeLabels(screen).contains(u"0 posts"); }));
    QTest::mouseClick(screen->statusChips()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 4; }));
    // The first chip stands for no filter: the parameter must be absent from the query, not sent
    // with an empty value.
    EXPECT_FALSE(
        service().requestsTo("GET", "/v1/marketing/social-posts").back().query.hasQueryItem(QStringLiteral("status")));
    EXPECT_FALSE(screen->emptyState()->isVisible());
    EXPECT_TRUE(screen->connectionCard()->isVisible());

    // A clinic without posts sees the empty state only: no connection card, no chips.
    for (const QString id : { "sp1", "sp2", "sp3", "sp4" })
        ASSERT_TRUE(devService().store().remove(QStringLiteral("social_posts"), id));
    // Showing a blank widget leaves the page, so the next open starts with no filter chosen and
    // reads the emptied store.
    show(new QWidget);
    SocialPostsScreen* bare = open();
    EXPECT_TRUE(bare->emptyState()->isVisible());
    EXPECT_TRUE(button(bare, QStringLiteral("Criar primeiro post")));
    EXPECT_FALSE(bare->connectionCard()->isVisible());
    // The counterpart of the filtered case above: with no filter chosen there is nothing to undo,
    // so the chips go too.
    EXPECT_FALSE(bare->statusChips()[0]->isVisible());
}

TEST_F(SocialPostsScreenTest, AFailedLoadShowsTheErrorAndRetries)
{
    service().injectFault("GET", "/v1/marketing/social-posts", FakeFault {}, 3);
    auto* screen = show(new SocialPostsScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->scaffold()->status() == PageStatus::error; }));
    // The faults must be gone before the click, or the retry could meet one of them and fail
    // again.
    service().clearFaults();
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 4; }));
}

TEST_F(SocialPostsScreenTest, PublishingAndMarkingRunOnceAtATime)
{
    SocialPostsScreen* screen = open();
    FakeAnswer held;
    // An answer that never comes keeps the request under way for the rest of the test, so the
    // disabled entry can be seen without racing a reply. It also means no reload follows, which is
    // why the actions pointer stays usable to the end.
    held.hang = true;
    service().replace("POST", QStringLiteral("/v1/marketing/social-posts/{id}/publish"), held);
    QAbstractButton* actions = actionsOf(cardOf(screen, QStringLiteral("Horário especial")));
    ASSERT_TRUE(chooseMenuEntry(actions, QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/marketing/social-posts/sp4/publish").size() == 1; }));
    EXPECT_EQ(menuEntries(actions),
        (QStringList { "Editar", "Publicar nas redes (off)", "Marcar como publicado", "Excluir" }));
    // The menu entry is disabled by now, so the method is called directly to reach its own guard.
    // The count is checked at the end of the test, after another post's request has arrived, which
    // gives a wrong second request time to show.
    screen->publish(QStringLiteral("sp4"));
    // Marking it as published goes once too.
    service().replace("PUT", QStringLiteral("/v1/marketing/social-posts/{id}"), held);
    ASSERT_TRUE(chooseMenuEntry(actions, QStringLiteral("Marcar como publicado")));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/marketing/social-posts/sp4").size() == 1; }));
    // Publishing and marking are guarded separately: with only the publication travelling, marking
    // was still offered; now that both travel, both are off, while editing and deleting remain
    // open.
    EXPECT_EQ(menuEntries(actions),
        (QStringList { "Editar", "Publicar nas redes (off)", "Marcar como publicado (off)", "Excluir" }));
    // Another post is not held back by this one.
    ASSERT_TRUE(
        chooseMenuEntry(actionsOf(cardOf(screen, QStringLiteral("nova sala"))), QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/marketing/social-posts/sp3/publish").size() == 1; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/social-posts/sp4/publish").size(), 1u);
}

TEST_F(SocialPostsScreenTest, PublishNoticesFromTheService)
{
    SocialPostsScreen* screen = open();
    devService().store().update(QStringLiteral("marketing_demo_switches"), QStringLiteral("social_publish"),
        QJsonObject { { "refuse", true } });
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("Horário especial"))), QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"O Instagram recusou a imagem deste post."); }));
    // Only the store changes. The page still holds the configuration it read on opening, so it
    // offers the entry and the service has to refuse. The refuse switch is still on, which shows
    // that the missing connection is told ahead of the refused picture.
    setConfig(QJsonObject { { "connected", false } });
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("Horário especial"))), QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Conecte uma conta Postiz para publicar nas redes."); }));
    setConfig(QJsonObject { { "connected", true } });
    devService().store().update(QStringLiteral("marketing_demo_switches"), QStringLiteral("social_publish"),
        QJsonObject { { "refuse", false } });
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("Horário especial"))), QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post enviado a 3 canais."); }));
    // The new status comes from the reloaded list.
    ASSERT_TRUE(waitUntil([screen] {
        // Looked up again on each try, because the reload replaces the cards. The status is the
        // first badge on a card.
        QWidget* card = cardOf(screen, QStringLiteral("Horário especial"));
        return card && badgeLabels(card).first() == u"Publicado";
    }));
}

// A publication whose answer was lost may have gone out: told as unknown, the list read again, and asked
// again it goes under its first key, so the service posts it once.
TEST_F(SocialPostsScreenTest, APublicationWhoseAnswerWasLostIsToldAsUnknownAndPostedOnce)
{
    SocialPostsScreen* screen = open();
    const QString path = QStringLiteral("/v1/marketing/social-posts/sp4/publish");
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    // Counted before publishing, so the read made on opening cannot pass for the one that must
    // follow the lost answer.
    const std::size_t reads = service().requestsTo("GET", "/v1/marketing/social-posts").size();
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("Horário especial"))), QStringLiteral("Publicar nas redes")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // A plain failure notice would claim that nothing went out, which the page cannot know here,
    // and would invite a second post.
    EXPECT_FALSE(notices().contains(u"Não foi possível publicar nas redes."));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/marketing/social-posts").size() > reads; }));
    // Called directly because the list read again may already show the post as published, and a
    // published card has no publish entry in its menu.
    screen->publish(QStringLiteral("sp4"));
    ASSERT_TRUE(waitUntil([&] {
        // Both halves matter: two requests sent, and the second one finished, so that the guard
        // for this post is seen to be released after an unknown outcome and after the repeat.
        return service().requestsTo("POST", path).size() == 2 && !screen->isPublishing(QStringLiteral("sp4"));
    }));
    // The wait above has made sure of two requests, so front and back are the first and the
    // repeated one. Under a new key the service would have no way to tell the repeat from another
    // publication.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    EXPECT_EQ(keys.back(), keys.front()) << "the same publication";

    // Marked as published, the answer lost: unknown too, not refused.
    service().injectFault("PUT", QStringLiteral("/v1/marketing/social-posts/sp3"), { FakeFault::Kind::dropAfterWork });
    // The same notice was already given for the publication, so its mere presence would prove
    // nothing; only a higher count shows that the marking was told as unknown as well.
    const qsizetype unknown = notices().count(ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("nova sala"))), QStringLiteral("Marcar como publicado")));
    ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > unknown; }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(u"Não foi possível atualizar o post."));
}

TEST_F(SocialPostsScreenTest, MarkPublishedAndDelete)
{
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(chooseMenuEntry(
        actionsOf(cardOf(screen, QStringLiteral("Horário especial"))), QStringLiteral("Marcar como publicado")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post marcado como publicado."); }));
    const auto puts = service().requestsTo("PUT", "/v1/marketing/social-posts/sp4");
    ASSERT_EQ(puts.size(), 1u);
    // The body is compared whole: the status travels alone, so marking a post cannot overwrite its
    // text or targets with what this page last read.
    EXPECT_EQ(puts[0].json().toObject(), (QJsonObject { { "status", "published" } }));
    // The answer is queued before the click that raises the question. The first question is
    // refused and the second accepted, so the single DELETE counted below also proves that the
    // refusal sent nothing.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(chooseMenuEntry(actionsOf(cardOf(screen, QStringLiteral("nova sala"))), QStringLiteral("Excluir")));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(actionsOf(cardOf(screen, QStringLiteral("nova sala"))), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 3; }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/marketing/social-posts/sp3").size(), 1u);
    EXPECT_TRUE(notices().contains(u"Post excluído."));
}

TEST_F(SocialPostsScreenTest, ConnectOpensTheSchedulerAndReadsTheConfigAgainAfterTheWait)
{
    setConfig(QJsonObject { { "connected", false }, { "channels", QJsonArray() } });
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Conectar com Postiz")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), u"agendador.oravela.dev");
    EXPECT_TRUE(screen->isConnecting());
    QAbstractButton* waiting = nullptr;
    for (QAbstractButton* shown : screen->connectionCard()->findChildren<QAbstractButton*>()) {
        if (shown->isVisible() && shown->text() == u"Conectando…")
            waiting = shown;
    }
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->isEnabled());
    const auto* turning = waiting->findChild<BusyButtonIcon*>();
    EXPECT_TRUE(turning && turning->isBusy()) << "the button's own icon turns while connecting";
    // The button is disabled while connecting, so a second attempt is made through the method
    // itself; the browser must not be opened twice.
    screen->connectPostiz();
    EXPECT_EQ(opened.size(), 1);
    // Counts the reads of the configuration: one from opening the page, and a second only once the
    // wait is over.
    const auto reads = [this] { return service().requestsTo("GET", "/v1/marketing/postiz/config").size(); };
    EXPECT_EQ(reads(), 1u);
    // 89 seconds and then 1 more pin the wait at 90: nothing is read a second before, and at 90
    // the configuration is read once, found unchanged and answered with the notice.
    clock.advance(89s);
    EXPECT_EQ(reads(), 1u);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Não recebemos a confirmação do Postiz. Tente conectar novamente."); }));
    EXPECT_EQ(reads(), 2u);
    EXPECT_FALSE(screen->isConnecting());
    // A second attempt that the clinic finishes in the browser: the card turns connected, with no notice.
    ASSERT_TRUE(click(screen, QStringLiteral("Conectar com Postiz")));
    // Changed after the click and before the time runs out, as when the user finishes in the
    // browser: the read at the end of the wait is what finds the connection.
    setConfig(QJsonObject { { "connected", true } });
    // The first attempt left its notice behind, so only those newer than this mark are looked at.
    const int shown = newestNotice();
    clock.advance(90s);
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Redes conectadas via Postiz")); }));
    EXPECT_EQ(noticesSince(shown), QStringList());
}

// The configuration read again after the wait brought nothing new: the menu open on a card stays open.
TEST_F(SocialPostsScreenTest, TheReadAfterTheConnectWaitLeavesAnOpenCardMenuAlone)
{
    setConfig(QJsonObject { { "connected", false }, { "channels", QJsonArray() } });
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(waitUntil([screen] { return !screen->cards().isEmpty(); }));
    ASSERT_TRUE(click(screen, QStringLiteral("Conectar com Postiz")));
    // QPointer turns null when the card is deleted, so a needless rebuild can be detected; a plain
    // pointer would be left dangling.
    const QPointer<QWidget> card = screen->cards().front();
    QTest::mouseClick(actionsOf(card), Qt::LeftButton);
    QPointer<QMenu> menu;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    clock.advance(90s);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Não recebemos a confirmação do Postiz. Tente conectar novamente."); }));
    // Gives a rebuild put off to a later turn of the event loop the chance to happen, so that the
    // checks below do not pass too early.
    settleLayouts();
    EXPECT_FALSE(card.isNull());
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(SocialPostsScreenTest, ConnectRefusesOtherAddressesAndAFailingBrowser)
{
    // An address over plain http is turned away, and so is one whose host merely begins with the
    // expected name, so the host must be compared whole and not by its start. The last row has an
    // acceptable address and a browser that does not open.
    const struct
    {
        const char* address;
        bool browser;
        const char* notice;
    } cases[] = {
        { "", true, "Integração Postiz não está configurada nesta instância." },
        { "http://agendador.oravela.dev/oauth", true, "Não foi possível abrir a janela de conexão do Postiz." },
        { "https://agendador.oravela.dev.evil.dev/oauth", true,
            "Não foi possível abrir a janela de conexão do Postiz." },
        { "https://agendador.oravela.dev/oauth", false, "Não foi possível abrir a janela de conexão do Postiz." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        setConfig(QJsonObject { { "connected", false }, { "authorize_url", QString::fromUtf8(c.address) } });
        browserOpens = c.browser;
        opened.clear();
        SocialPostsScreen* screen = open();
        ASSERT_TRUE(click(screen, QStringLiteral("Conectar com Postiz")));
        ASSERT_TRUE(waitUntil([this, &c] { return notices().contains(QString::fromUtf8(c.notice)); }));
        // A refused address never reaches the opener, so nothing is recorded although the browser
        // would have opened. In the last row the opener is asked, records the address and answers
        // false, hence one entry.
        EXPECT_EQ(opened.size(), c.browser ? 0 : 1);
        EXPECT_FALSE(screen->isConnecting());
        EXPECT_TRUE(button(screen, QStringLiteral("Conectar com Postiz")));
        // A failed start must not leave the wait armed, or its notice about a missing confirmation
        // would appear 90 seconds after the user was already told of the failure.
        EXPECT_EQ(clock.pendingTimers(), 0);
        // Leaves the page, so the next row opens a new one that reads the changed configuration.
        show(new QWidget);
    }
}

TEST_F(SocialPostsScreenTest, LeavingDuringTheWaitCancelsIt)
{
    setConfig(QJsonObject { { "connected", false } });
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Conectar com Postiz")));
    // The one timer is the wait begun by the click; it must go with the page, since firing later
    // it would act for a page no longer shown.
    EXPECT_EQ(clock.pendingTimers(), 1);
    show(new QWidget);
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(90s);
    // Gives events already posted a turn, so that a read set off by the advanced clock would show
    // in the count below. The one read counted there is from opening the page.
    QTest::qWait(0);
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/postiz/config").size(), 1u);
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(SocialPostsScreenTest, CardStatesAndDisconnect)
{
    setConfig(QJsonObject { { "configured", false }, { "connected", false } });
    SocialPostsScreen* screen = open();
    EXPECT_TRUE(shows(screen,
        QStringLiteral("Publicação automática nas redes ainda não está disponível. Você pode "
                       "compor e agendar posts e marcá-los como publicados manualmente.")));
    EXPECT_FALSE(button(screen, QStringLiteral("Conectar com Postiz")));
    // The mark tells the three states apart: an info sign in soft ink when the service is not
    // configured, a ticked cloud in green when connected, and a plain cloud in the accent colour
    // when configured but not connected.
    EXPECT_EQ(markOf(screen->connectionCard()), icon(u"info", appColors().inkSoft));
    show(new QWidget);
    setConfig(QJsonObject { { "configured", true }, { "connected", true } });
    screen = open();
    EXPECT_EQ(markOf(screen->connectionCard()), icon(u"cloud_done", appColors().success))
        << "a cloud with a check, in the success green";
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(screen, QStringLiteral("Desconectar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Conta Postiz desconectada."); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/marketing/postiz/disconnect").size(), 1u);
    EXPECT_TRUE(button(screen, QStringLiteral("Conectar com Postiz")));
    EXPECT_EQ(markOf(screen->connectionCard()), icon(u"cloud", currentAccent().primary));
    // One read for each of the two pages opened. A confirmed disconnect updates the card from what
    // the page already knows, unlike one whose answer was lost, which reads again.
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/postiz/config").size(), 2u);
    // The channels' badges go with the connection; the posts' targets now read "Rede".
    EXPECT_TRUE(badgeLabels(screen->connectionCard()).isEmpty());
    // This post's targets are channel ids. With the channels gone none of the three can be
    // matched, so two lose their names and join the one that was unknown from the start.
    EXPECT_EQ(
        badgeLabels(cardOf(screen, QStringLiteral("nova sala"))), (QStringList { "Rascunho", "Rede", "Rede", "Rede" }));
}

// A disconnect whose answer is lost may be done: said as unknown, and the connection read again.
TEST_F(SocialPostsScreenTest, ADisconnectWhoseAnswerIsLostReadsTheConnectionAgain)
{
    setConfig(QJsonObject { { "configured", true }, { "connected", true } });
    SocialPostsScreen* screen = open();
    // Taken before the disconnect, so that the read made on opening is not mistaken for the later
    // one.
    const std::size_t reads = service().requestsTo("GET", "/v1/marketing/postiz/config").size();
    service().injectFault("DELETE", "/v1/marketing/postiz/disconnect", FakeFault {});
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(screen, QStringLiteral("Desconectar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
    EXPECT_TRUE(
        waitUntil([this, reads] { return service().requestsTo("GET", "/v1/marketing/postiz/config").size() > reads; }));
}

TEST_F(SocialPostsScreenTest, ALongListShowsEveryPostAsThePageIsScrolled)
{
    QJsonArray posts;
    for (int i = 0; i < 60; ++i) {
        posts.append(QJsonObject { { "id", QStringLiteral("lp%1").arg(i) },
            { "content", QStringLiteral("Post número %1").arg(i) }, { "status", "draft" } });
    }
    devService().store().replaceAll(QStringLiteral("social_posts"), posts);
    SocialPostsScreen* screen = open();
    EXPECT_TRUE(waitUntil([screen] { return badgeLabels(screen).contains(u"60 posts"); }));
    // Cards are made in portions as the reader scrolls, while the count in the header comes from
    // the whole list: 60 posts are announced before 60 cards exist.
    EXPECT_LT(screen->cards().size(), 60);
    EXPECT_TRUE(cardOf(screen, QStringLiteral("Post número 0")));
    QScrollBar* bar = screen->scaffold()->body()->outerScrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] {
        // Done again on each try, because new cards make the page longer and raise the maximum; a
        // single jump would stop at the end of the first portion.
        bar->setValue(bar->maximum());
        return screen->cards().size() == 60;
    }));
    QWidget* last = cardOf(screen, QStringLiteral("Post número 59"));
    ASSERT_TRUE(last);
    EXPECT_EQ(screen->cards().last(), last);
    // A card made late, while scrolling, must get the same working menu as those made at first.
    EXPECT_EQ(menuEntries(actionsOf(last)),
        (QStringList { "Editar", "Publicar nas redes", "Marcar como publicado", "Excluir" }));
    // A reload makes again every card that was made, so the reader is not sent back to the first screen.
    ASSERT_TRUE(chooseMenuEntry(actionsOf(last), QStringLiteral("Marcar como publicado")));
    ASSERT_TRUE(waitUntil([&] {
        QWidget* card = cardOf(screen, QStringLiteral("Post número 59"));
        return card && badgeLabels(card).first() == u"Publicado";
    }));
    // Had the reload begun again with the first portion, the count would have dropped and the
    // scroll position with it.
    EXPECT_EQ(screen->cards().size(), 60);
}

TEST_F(SocialPostsScreenTest, ALongTextIsCutToFourLinesEndingInAnEllipsis)
{
    QString words;
    for (int i = 0; i < 120; ++i)
        words += QStringLiteral("palavra%1 ").arg(i);
    // The closing "fim" occurs nowhere else in the text, so its absence from the label proves that
    // the end was cut off. The break after the first line checks that the text's own line breaks
    // survive the cutting.
    devService().store().replaceAll(QStringLiteral("social_posts"),
        QJsonArray { QJsonObject { { "id", "long" }, { "content", QString("Primeira linha\n" + words + "fim") } },
            QJsonObject { { "id", "short" }, { "content", "Curto." } } });
    SocialPostsScreen* screen = open();
    ASSERT_EQ(screen->cards().size(), 2);
    auto* cut = findNamed<QLabel>(screen->cards()[0], QStringLiteral("socialPostContent"));
    auto* whole = findNamed<QLabel>(screen->cards()[1], QStringLiteral("socialPostContent"));
    ASSERT_TRUE(cut && whole);
    ASSERT_TRUE(waitUntil([cut] { return cut->text().endsWith(u"…"); }));
    EXPECT_TRUE(cut->text().startsWith(u"Primeira linha\npalavra0 "));
    EXPECT_FALSE(cut->text().contains(u"fim"));
    // Four lines are checked by bounds instead of an exact height, which leaves room for rounding:
    // with a spacing of 20 pixels, four lines take about 80, above 60 and below 100.
    const int line = cut->fontMetrics().lineSpacing();
    EXPECT_LT(cut->heightForWidth(cut->width()), 5 * line);
    EXPECT_GT(cut->heightForWidth(cut->width()), 3 * line);
    EXPECT_EQ(whole->text(), u"Curto.");
    grabToPng(&window(), QStringLiteral("social_posts_long_text"));
}

TEST_F(SocialPostsScreenTest, FourLinesStayWholeAndAFifthIsFoldedIntoTheFourth)
{
    // A text is cut only when it runs past four lines; one of exactly four is shown as written.
    const QString four = QStringLiteral("Linha um\nLinha dois\nLinha três\nLinha quatro");
    const QString five = four + QStringLiteral("\nLinha cinco");
    devService().store().replaceAll(QStringLiteral("social_posts"),
        QJsonArray { QJsonObject { { "id", "four" }, { "content", four } },
            QJsonObject { { "id", "five" }, { "content", five } } });
    SocialPostsScreen* screen = open();
    ASSERT_EQ(screen->cards().size(), 2);
    auto* whole = findNamed<QLabel>(screen->cards()[0], QStringLiteral("socialPostContent"));
    auto* cut = findNamed<QLabel>(screen->cards()[1], QStringLiteral("socialPostContent"));
    ASSERT_TRUE(whole && cut);
    // The wait is on the text that must change. The other card is expected to keep its text, so it
    // offers nothing to wait for and is read only after the cut has been made.
    ASSERT_TRUE(waitUntil([cut, &five] { return cut->text() != five; }));
    EXPECT_EQ(whole->text(), four);
    EXPECT_TRUE(cut->text().startsWith(u"Linha um\nLinha dois\nLinha três\n"));
    // Three breaks mean four lines: the break before the fifth line is not kept, as it would push
    // the text to five.
    EXPECT_EQ(cut->text().count(u'\n'), 3);
    const int line = cut->fontMetrics().lineSpacing();
    EXPECT_LT(cut->heightForWidth(cut->width()), 5 * line);
    EXPECT_LT(whole->heightForWidth(whole->width()), 5 * line);
    EXPECT_GT(whole->heightForWidth(whole->width()), 3 * line);
}

TEST_F(SocialPostsScreenTest, ATextStandsAsTallAsAWrappedLabelOfWhatItShows)
{
    // The card breaks its text into lines itself: short, four lines, cut and with an empty line, each is as
    // tall as a wrapped label of the text it shows, at both window sizes.
    QString words;
    for (int i = 0; i < 120; ++i)
        words += QStringLiteral("palavra%1 ").arg(i);
    const QStringList texts { QStringLiteral("Curto."),
        QStringLiteral("Linha um\nLinha dois\nLinha três\nLinha quatro"), words + QStringLiteral("fim"),
        QStringLiteral("Primeira\n\nTerceira, depois de uma linha vazia") };
    QJsonArray posts;
    for (qsizetype i = 0; i < texts.size(); ++i)
        posts.append(QJsonObject { { "id", QStringLiteral("p%1").arg(i) }, { "content", texts.at(i) } });
    devService().store().replaceAll(QStringLiteral("social_posts"), posts);
    SocialPostsScreen* screen = open();
    ASSERT_EQ(screen->cards().size(), texts.size());
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        // The same cards are resized instead of made anew, so the text has to be broken again for
        // the narrower width; lines kept from 1366 would no longer match at 1024.
        resizeWindow(size.width(), size.height());
        settleLayouts();
        for (QWidget* card : screen->cards()) {
            auto* text = findNamed<QLabel>(card, QStringLiteral("socialPostContent"));
            ASSERT_TRUE(text);
            SCOPED_TRACE(text->text().left(24).toStdString() + " at " + std::to_string(size.width()));
            // The label to measure against needs the same font, wrapping and text. Plain format
            // keeps Qt from reading the text as markup, and having no parent keeps the label out
            // of the page's layout.
            QLabel plain;
            plain.setFont(text->font());
            plain.setTextFormat(Qt::PlainText);
            plain.setWordWrap(true);
            plain.setText(text->text());
            EXPECT_EQ(text->heightForWidth(text->width()), plain.heightForWidth(text->width()));
            // The check above compares what the text asks for; this one makes sure the layout
            // really gave it that height, with no line clipped and no gap left below.
            EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
        }
    }
}

TEST_F(SocialPostsScreenTest, FitsTheSmallestWindowWithEveryCardsActions)
{
    SocialPostsScreen* screen = open();
    grabToPng(&window(), QStringLiteral("social_posts_1366"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), QStringLiteral("social_posts_1024"));
    for (QWidget* card : screen->cards()) {
        QAbstractButton* actions = actionsOf(card);
        ASSERT_TRUE(actions && actions->isVisible());
        // Maps the button's right edge into the window's coordinates: beyond the window's width it
        // would be cut off even though isVisible still says true.
        EXPECT_LE(actions->mapTo(&window(), QPoint(actions->width(), 0)).x(), window().width());
    }
    EXPECT_TRUE(button(screen, QStringLiteral("Desconectar")));
}

} // namespace

// A second press of "Desconectar" while the first disconnect travels sends nothing more.
TEST_F(SocialPostsScreenTest, ASecondDisconnectPressWhileTheFirstTravelsSendsNothing)
{
    setConfig(QJsonObject { { "configured", true }, { "connected", true } });
    SocialPostsScreen* screen = open();
    // Held long enough that the second press surely comes while the first travels.
    service().replace(
        "DELETE", "/v1/marketing/postiz/disconnect", FakeAnswer::json(QJsonObject {}).after(std::chrono::seconds(6)));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(screen, QStringLiteral("Desconectar")));
    // The request has to be recorded before the second press; otherwise the test might press twice
    // before anything travels, which is a different case.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("DELETE", "/v1/marketing/postiz/disconnect").size() == 1; }));
    // A second yes is ready in case the press raises the question again. If the page did not hold
    // back, the answer would let another DELETE through and the count below would show it.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(screen, QStringLiteral("Desconectar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Conta Postiz desconectada."); }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/marketing/postiz/disconnect").size(), 1u);
}

// The connection card's button and the post cards are made once the answers are in; the keyboard still walks
// them in the order they show, and a card acted on from its menu keeps the keyboard on the card in its place.
TEST_F(SocialPostsScreenTest, TheKeyboardWalksThePageInItsOrderAndStaysOnTheCardItActedOn)
{
    SocialPostsScreen* screen = open();
    settleLayouts();
    QAbstractButton* create = button(screen, QStringLiteral("Novo post"));
    ASSERT_TRUE(create);
    create->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (int step = 0; step < 12; ++step) {
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // The buttons on the cards show only an icon, so their tooltip stands in for the text;
        // that is how "Ações" comes into the list.
        if (focused)
            walked.append(focused->text().isEmpty() ? focused->toolTip() : focused->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const qsizetype disconnect = walked.indexOf(QStringLiteral("Desconectar"));
    const qsizetype chips = walked.indexOf(QStringLiteral("Todos"));
    const qsizetype firstCard = walked.indexOf(QStringLiteral("Ações"));
    // indexOf gives -1 for a label that was not met. Only the first position needs this check: the
    // two comparisons below demand rising positions, so a missing chip or card would fail them.
    ASSERT_GE(disconnect, 0) << walked.join(u',').toStdString();
    EXPECT_LT(disconnect, chips) << "the connection card stands above the chips";
    EXPECT_LT(chips, firstCard) << walked.join(u',').toStdString();

    QWidget* card = cardOf(screen, QStringLiteral("Horário especial"));
    QAbstractButton* actions = actionsOf(card);
    ASSERT_TRUE(actions);
    // The position is remembered because the card itself will be replaced. After the reload the
    // old pointer serves only for comparison and must not be followed.
    const qsizetype row = screen->cards().indexOf(card);
    actions->setFocus(Qt::TabFocusReason);
    QTest::keyClick(actions, Qt::Key_Space);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QAction* marking = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Marcar como publicado")
            marking = action;
    }
    ASSERT_TRUE(marking);
    // Makes the entry current so that Return triggers it, as for someone who uses no mouse; a
    // click could move the focus and spoil what is tested.
    menu->setActiveAction(marking);
    // Held, so the window has the keyboard back (a closing menu takes it on this test platform) before the
    // cards are made again.
    service().replace("PUT", "/v1/marketing/social-posts/{id}", [this](const RecordedRequest& r) {
        // The replaced route no longer does the service's own work, so the handler must store the
        // new status itself. Otherwise the reload would bring the old one and the card would not
        // be made again.
        devService().store().update(
            QStringLiteral("social_posts"), r.params.value(QStringLiteral("id")), r.json().toObject());
        return FakeAnswer::json(QJsonObject { { "status", "published" } }).after(3500ms);
    });
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));
    window().activateWindow();
    // Fixes the starting point: the keyboard is on the old button before the answer arrives, so
    // finding it on the new card afterwards shows that the page moved it there.
    ASSERT_TRUE(waitUntil([actions] { return actions->hasFocus(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post marcado como publicado."); }));
    ASSERT_TRUE(waitUntil([screen, card, row] { return screen->cards().value(row) != card; }))
        << "the card is made again for its new status";
    EXPECT_TRUE(waitUntil([screen, row] {
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // The button's direct parent is taken to be the card. Wrapping the button in another
        // widget inside the card would make indexOf give -1 and this wait fail.
        return focused && focused->isVisible() && focused->objectName() == u"socialPostActions"
            && screen->cards().indexOf(focused->parentWidget()) == row;
    })) << "the keyboard stays on the card drawn in its place";
}
