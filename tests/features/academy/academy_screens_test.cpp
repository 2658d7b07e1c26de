// The academy: track badges and counts, the catalogue as the service lists it, and a user opening a track's
// content and completing its last lesson until the certificate shows, on the clinic's calendar.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "features/academy/models/academy_labels.h"
#include "features/academy/screens/academy_screen.h"
#include "features/academy/screens/academy_track_screen.h"
#include "features/academy/screens/academy_widgets.h"

#include "cut_texts.h"
#include "hanging_refresh.h"
#include "keyboard_focus.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

// The label helpers are checked first as plain functions, then the catalogue and track screens run
// against the fake service with a recording desktop in place of the real one. The fixture's
// helpers find visible cards, buttons and badges by object name, text or tooltip. A test waits
// until a screen reaches a given status or text before it looks further, because answers arrive
// through the event loop. Answers are swapped with replace or injectFault before the action that
// should meet them, and results are read from the screen, the notices and the requests the service
// recorded.
TEST(AcademyLabels, BadgesCountsAndIcons)
{
    // The completion date outranks the percentage: 40 with a date reads "Concluída", while 100
    // without one stays a gold "100%". A missing percentage counts as 0.
    const struct
    {
        const char* track;
        const char* text;
        BadgeTone tone;
    } badges[] = {
        { R"({"progress_pct":40,"completed_at":"2026-12-01T10:00:00Z"})", "Concluída", BadgeTone::success },
        { R"({"progress_pct":100})", "100%", BadgeTone::gold },
        { R"({"progress_pct":0})", "Não iniciada", BadgeTone::neutral },
        { "{}", "Não iniciada", BadgeTone::neutral },
        { R"({"progress_pct":1})", "1%", BadgeTone::gold },
    };
    for (const auto& c : badges) {
        const AcademyBadge badge = academyTrackBadge(QJsonDocument::fromJson(c.track).object());
        EXPECT_EQ(badge.text, QString::fromUtf8(c.text)) << c.track;
        EXPECT_EQ(badge.tone, c.tone) << c.track;
    }
    // Only 1 takes the singular; 0 is plural like 12.
    EXPECT_EQ(academyLessonCountText(1), "1 aula");
    EXPECT_EQ(academyLessonCountText(0), "0 aulas");
    EXPECT_EQ(academyLessonCountText(12), "12 aulas");
    // Only a real boolean true counts as completed. The string "true" and the missing member do
    // not, so these three lessons give 1 of 3.
    const JsonList lessons { QJsonObject { { "completed", true } }, QJsonObject { { "completed", "true" } },
        QJsonObject {} };
    EXPECT_EQ(academyCompletedText(lessons), QString::fromUtf8("1 de 3 aulas concluídas"));
    EXPECT_EQ(academyCompletedText({}), QString::fromUtf8("0 de 0 aulas concluídas"));
    // "quiz" and an empty type both get the book.
    const std::pair<const char*, const char*> icons[] { { "video", "play_circle" }, { "pdf", "picture_as_pdf" },
        { "article", "article" }, { "quiz", "menu_book" }, { "", "menu_book" } };
    for (const auto& [type, icon] : icons) {
        EXPECT_EQ(academyLessonIcon(type), icon) << type;
        // The resource is valid only if the drawing is compiled in, so a correct name without its
        // file fails here too.
        EXPECT_TRUE(QResource(QStringLiteral(":/icons/%1.svg").arg(icon)).isValid()) << icon;
    }
}

namespace {

class AcademyScreenTest : public ScreenTest
{
protected:
    // The override is set before a test creates its screen, so links the screen opens reach
    // `desktop`. The fixed window size keeps layouts and pictures comparable between tests.
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
    }

    // Returns the first card with this object name that shows the text, or null. Cards hidden
    // inside the screen are skipped, so a match is one the user could see.
    static QWidget* cardOf(QWidget* screen, const char* objectName, const QString& text)
    {
        for (QWidget* card : screen->findChildren<QWidget*>(objectName)) {
            if (card->isVisibleTo(screen) && shows(card, text))
                return card;
        }
        return nullptr;
    }

    // Accepts a null root so that the result of cardOf can be passed straight in, even while
    // polling for a card that is not there yet. The tooltip is the key because it changes with the
    // button's state, as from "Marcar como concluída" to "Concluída".
    static AppIconButton* iconButton(QWidget* root, const QString& tooltip)
    {
        if (!root)
            return nullptr;
        for (AppIconButton* button : root->findChildren<AppIconButton*>()) {
            if (button->isVisibleTo(root) && button->toolTip() == tooltip)
                return button;
        }
        return nullptr;
    }

    // Root must not be null, unlike in iconButton; callers assert the card first.
    static QStringList badgesOf(QWidget* root)
    {
        QStringList labels;
        for (const AppBadge* badge : root->findChildren<AppBadge*>()) {
            if (badge->isVisibleTo(root))
                labels.append(badge->label());
        }
        return labels;
    }

    // Renders the widget and stops at the first pixel close to the colour. Each channel may differ
    // by up to 7, so 100 matches 93 to 107 but not 108; this allows for small differences in
    // rendering.
    static bool paintsColour(QWidget* widget, const QColor& colour)
    {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                if (qAbs(seen.red() - colour.red()) < 8 && qAbs(seen.green() - colour.green()) < 8
                    && qAbs(seen.blue() - colour.blue()) < 8)
                    return true;
            }
        }
        return false;
    }

    // Tests read `opened` for the links that were requested and set `opens` to false to make
    // opening fail.
    RecordingDesktopService desktop;
};

} // namespace

TEST_F(AcademyScreenTest, TheCatalogueShowsEachTrackAndOpensIt)
{
    auto* screen = show(new AcademyScreen);
    QStringList opened;
    // The screen only asks for navigation. Collecting the paths leaves it in place, so one screen
    // serves the mouse and the keyboard checks.
    QObject::connect(
        screen, &AcademyScreen::navigationRequested, [&opened](const QString& path) { opened.append(path); });
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    EXPECT_TRUE(badgesOf(screen).contains("3 trilhas"));
    settleLayouts();
    grabToPng(screen, "academy_catalogue");
    QWidget* done = cardOf(screen, "academyTrackCard", "Primeiros passos");
    ASSERT_TRUE(done);
    EXPECT_TRUE(badgesOf(done).contains(QString::fromUtf8("Concluída")));
    QWidget* agenda = cardOf(screen, "academyTrackCard", QString::fromUtf8("Agenda e confirmações"));
    ASSERT_TRUE(agenda);
    EXPECT_TRUE(badgesOf(agenda).contains("99%"));
    EXPECT_TRUE(shows(agenda, "3 aulas"));
    EXPECT_NE(agenda->findChild<QLabel*>("academyTrackBook"), nullptr) << "the lessons' book mark";
    QWidget* money = cardOf(screen, "academyTrackCard", "Financeiro");
    ASSERT_TRUE(money);
    EXPECT_TRUE(badgesOf(money).contains(QString::fromUtf8("Não iniciada")));
    EXPECT_EQ(money->findChild<QWidget*>("academyProgress"), nullptr) << "no bar at 0 %";
    EXPECT_NE(agenda->findChild<QWidget*>("academyProgress"), nullptr);
    QTest::mouseClick(agenda, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList { "/academia/agenda" });
    // The keyboard reaches a track too: Tab from the card before it, then Enter.
    agenda->setFocus(Qt::TabFocusReason);
    QTest::keyClick(agenda, Qt::Key_Tab);
    // The next card must be the very next focus stop. If focus went elsewhere, Enter would reach
    // another widget and the path check below would say little.
    ASSERT_TRUE(money->hasFocus());
    QTest::keyClick(money, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList { "/academia/agenda", "/academia/financeiro" }));

    // Pulling the list down reads the tracks again.
    const std::size_t reads = service().requestsTo("GET", "/v1/academy/tracks").size();
    PageBody* body = screen->findChild<PageBody*>();
    ASSERT_TRUE(body && body->isRefreshOffered());
    body->refresh();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/academy/tracks").size() > reads; }));

    // A failed reload is said even over shown tracks; the next answer replaces them.
    service().replace("GET", "/v1/academy/tracks", [](const RecordedRequest&) { return FakeAnswer::json({}, 500); });
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::error; }));
    // The newest replacement goes ahead of the 500 above, so the next load succeeds with an empty
    // list.
    service().replace("GET", "/v1/academy/tracks", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "tracks", QJsonArray {} } });
    });
    screen->load();
    // Waits for the empty message itself, since the error state from the previous load is still
    // there when the load starts.
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QString::fromUtf8("Nenhuma trilha disponível")); }));
    const auto* empty = screen->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->iconName(), u"school") << "the school cap";
    EXPECT_TRUE(QResource(QStringLiteral(":/icons/school.svg")).isValid());
    EXPECT_TRUE(badgesOf(screen).contains("0 trilhas"));
}

TEST_F(AcademyScreenTest, RefreshIsOfferedOnlyOnceTracksAreShownAndKeepsThemMeanwhile)
{
    auto* screen = show(new AcademyScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    AppIconButton* refresh = iconButton(screen, "Atualizar");
    ASSERT_TRUE(refresh && refresh->isEnabled());
    ASSERT_TRUE(refreshWhileReadHangs(service(), "/v1/academy/tracks", refresh));
    EXPECT_EQ(screen->pageStatus(), PageStatus::data) << "the cards stay while they are read again";
    EXPECT_TRUE(cardOf(screen, "academyTrackCard", "Financeiro"));
    // It must be the same object: a page that rebuilt its button while reading would drop the
    // keyboard focus checked below.
    EXPECT_EQ(iconButton(screen, "Atualizar"), refresh);
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_TRUE(refresh->hasFocus()) << "the keyboard stays on the button it pressed";
    delete screen;

    auto* first = show(new AcademyScreen);
    // This new screen has no cards to keep, so it goes through the loading state, where the button
    // is present but disabled.
    ASSERT_TRUE(waitUntil([first] { return first->pageStatus() == PageStatus::loading; }));
    ASSERT_TRUE(iconButton(first, "Atualizar"));
    EXPECT_FALSE(iconButton(first, "Atualizar")->isEnabled()) << "the first load";
}

TEST_F(AcademyScreenTest, ALongDescriptionEndsInAnEllipsisOnItsSecondLine)
{
    QString description;
    // Twelve repeats give 840 characters, far more than two lines of a card can hold.
    for (int i = 0; i < 12; ++i)
        description += QStringLiteral("Aprenda a cobrar, receber, conciliar e acompanhar o caixa da clínica. ");
    service().replace("GET", "/v1/academy/tracks",
        FakeAnswer::json(QJsonObject { { "tracks",
            QJsonArray { QJsonObject { { "id", "fin" }, { "name", "Financeiro" }, { "description", description },
                { "lesson_count", 1 } } } } }));
    auto* screen = show(new AcademyScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    settleLayouts();
    const auto* text = screen->findChild<ElidedLabel*>("academyTrackDescription");
    ASSERT_TRUE(text);
    EXPECT_TRUE(cutsItsText(text));
    // The height is held between one and three line spacings because the exact value depends on
    // the font. With a spacing of 16, anything from 17 to 47 passes.
    EXPECT_GT(text->height(), text->fontMetrics().lineSpacing());
    EXPECT_LT(text->height(), 3 * text->fontMetrics().lineSpacing()) << "two lines, never a third";
    EXPECT_TRUE(shows(screen, "1 aula"));
    grabToPng(screen, "academy_catalogue_long_description");
}

// A lesson's long description stops at two lines with an ellipsis; a track the user has not shows the book.
TEST_F(AcademyScreenTest, ALessonsLongDescriptionEndsInAnEllipsisAndAMissingTrackShowsTheBook)
{
    QString description;
    for (int i = 0; i < 12; ++i)
        description += QStringLiteral("Veja como lançar uma despesa e conferir o caixa no fim do dia. ");
    // Only this track's own route is replaced. The answer has a single lesson, so the one
    // description label found below belongs to it.
    service().replace("GET", "/v1/academy/tracks/fin",
        FakeAnswer::json(QJsonObject { { "track", QJsonObject { { "name", "Financeiro" }, { "progress_pct", 0 } } },
            { "lessons",
                QJsonArray {
                    QJsonObject { { "id", 1 }, { "title", "Despesas" }, { "description", description } } } } }));
    auto* screen = show(new AcademyTrackScreen("fin"));
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    settleLayouts();
    const auto* text = screen->findChild<ElidedLabel*>("academyLessonDescription");
    ASSERT_TRUE(text);
    EXPECT_TRUE(cutsItsText(text));
    EXPECT_GT(text->height(), text->fontMetrics().lineSpacing());
    EXPECT_LT(text->height(), 3 * text->fontMetrics().lineSpacing()) << "two lines, never a third";
    EXPECT_EQ(text->font().pixelSize(), 12) << "small text";
    grabToPng(screen, "academy_track_long_description");

    auto* missing = show(new AcademyTrackScreen("nenhuma"));
    // An unknown track ends as empty and not as an error.
    ASSERT_TRUE(waitUntil([missing] { return missing->pageStatus() == PageStatus::empty; }));
    const auto* empty = missing->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->iconName(), u"menu_book") << "the open book";
}

TEST_F(AcademyScreenTest, CompletingTheLastLessonShowsTheCertificate)
{
    auto* screen = show(new AcademyTrackScreen("agenda"));
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/academy/tracks/agenda/certificate").empty()) << "99 % asks for none";
    EXPECT_TRUE(shows(screen, QString::fromUtf8("2 de 3 aulas concluídas")));
    EXPECT_FALSE(shows(screen, "Certificado emitido"));

    QWidget* last = cardOf(screen, "academyLesson", "Lembretes automáticos");
    ASSERT_TRUE(last);
    ASSERT_TRUE(iconButton(last, QString::fromUtf8("Abrir conteúdo")));
    iconButton(last, QString::fromUtf8("Abrir conteúdo"))->click();
    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl("https://academia.oravela.dev/aulas/lembretes") });
    // The desktop now refuses the link, and the screen has to say so in a notice.
    desktop.opens = false;
    iconButton(last, QString::fromUtf8("Abrir conteúdo"))->click();
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível abrir o link.")); }));
    desktop.opens = true;

    AppIconButton* mark = iconButton(last, QString::fromUtf8("Marcar como concluída"));
    ASSERT_TRUE(mark);
    // The click and the direct call below run back to back, before the event loop can deliver an
    // answer. That makes the second call a double tap on a lesson whose mark is still being sent.
    mark->click();
    screen->complete(QJsonObject { { "id", "ag-3" } });
    // The id stays in completing() until the answer has been dealt with, and this is what holds
    // back the second request.
    EXPECT_TRUE(screen->completing().contains("ag-3"));
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Certificado emitido"); }));
    // The certificate can appear before the id is released, so this is waited for separately.
    ASSERT_TRUE(waitUntil([screen] { return screen->completing().isEmpty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/academy/lessons/ag-3/complete").size(), 1u)
        << "a second tap sends none";
    // Count and issue date come with different answers, so both are polled together until the page
    // agrees with itself.
    ASSERT_TRUE(waitUntil([screen] {
        return shows(screen, QString::fromUtf8("3 de 3 aulas concluídas")) && shows(screen, "Emitido em 16/12/2026");
    }));
    settleLayouts();
    grabToPng(screen, "academy_track");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(screen, "academy_track_1024");
    EXPECT_TRUE(badgesOf(screen).contains("100%"));
    // Pulling the page down reads the track again.
    const std::size_t reads = service().requestsTo("GET", "/v1/academy/tracks/agenda").size();
    PageBody* body = screen->findChild<PageBody*>();
    ASSERT_TRUE(body && body->isRefreshOffered());
    body->refresh();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/academy/tracks/agenda").size() > reads; }));
    AppIconButton* done = nullptr;
    // The refresh can rebuild the lesson cards, so the card and its button are looked up anew at
    // every poll. The earlier `last` and `mark` pointers may no longer be valid.
    ASSERT_TRUE(waitUntil([screen, &done] {
        done = iconButton(cardOf(screen, "academyLesson", "Lembretes automáticos"), QString::fromUtf8("Concluída"));
        return done != nullptr;
    }));
    EXPECT_FALSE(done->isEnabled());
    // A disabled button could easily be painted in a faded tone, so the pixels are checked and not
    // just the state.
    EXPECT_TRUE(paintsColour(done, appColors().success)) << "the done check stays green";

    // "Atualizar" from the keyboard reads again and stays where the keyboard is.
    AppIconButton* refresh = iconButton(screen, "Atualizar");
    ASSERT_TRUE(refresh && refresh->isEnabled());
    // A new starting count, since the pull above has already added a read.
    const std::size_t again = service().requestsTo("GET", "/v1/academy/tracks/agenda").size();
    pressFromKeyboard(refresh);
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/academy/tracks/agenda").size() > again; }));
    EXPECT_EQ(iconButton(screen, "Atualizar"), refresh);
    EXPECT_TRUE(refresh->hasFocus());
}

// A mark whose answer was lost is told as unknown, and the track read again shows it as the service holds it.
TEST_F(AcademyScreenTest, AMarkWhoseAnswerWasLostReadsTheTrackAgain)
{
    auto* money = show(new AcademyTrackScreen("financeiro"));
    ASSERT_TRUE(waitUntil([money] { return money->pageStatus() == PageStatus::data; }));
    const std::size_t reads = service().requestsTo("GET", "/v1/academy/tracks/financeiro").size();
    // The service stores the mark and then drops the connection. The client sees a failure
    // although the work was done, so it can claim neither success nor failure.
    service().injectFault("POST", "/v1/academy/lessons/{id}/complete", { FakeFault::Kind::dropAfterWork });
    AppIconButton* mark = iconButton(
        cardOf(money, "academyLesson", QString::fromUtf8("Teste rápido")), QString::fromUtf8("Marcar como concluída"));
    ASSERT_TRUE(mark);
    mark->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The button turns to "Concluída" although the client never received a reply to its POST; the
    // state comes from the track as the service stores it.
    ASSERT_TRUE(waitUntil([money] {
        return iconButton(
            cardOf(money, "academyLesson", QString::fromUtf8("Teste rápido")), QStringLiteral("Concluída"));
    })) << "the stored mark is shown";
    // Shows that the screen asked the service again and did not simply assume the mark was saved.
    EXPECT_GT(service().requestsTo("GET", "/v1/academy/tracks/financeiro").size(), reads);
    EXPECT_TRUE(money->completing().isEmpty());
}

TEST_F(AcademyScreenTest, TheCertificateDateIsTheClinicsAndAFailedMarkIsSaid)
{
    auto* screen = show(new AcademyTrackScreen("primeiros-passos"));
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Certificado emitido"); }));
    // Issued at 01:30 UTC, still the evening before in the clinic.
    EXPECT_TRUE(shows(screen, "Emitido em 09/12/2026"));
    EXPECT_TRUE(shows(screen, "ORV-2026-000184"));

    auto* money = show(new AcademyTrackScreen("financeiro"));
    ASSERT_TRUE(waitUntil([money] { return money->pageStatus() == PageStatus::data; }));
    EXPECT_EQ(money->findChild<QWidget*>("academyProgressHeader"), nullptr) << "no progress header at 0 %";
    // The badge exists but is hidden, so visibility is tested here, whereas the progress header
    // above is not created at all.
    const auto* badge = money->findChild<AppBadge*>("academyTrackBadge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisibleTo(money)) << "no header badge at 0 %";
    QWidget* quiz = cardOf(money, "academyLesson", QString::fromUtf8("Teste rápido"));
    ASSERT_TRUE(quiz);
    EXPECT_EQ(iconButton(quiz, QString::fromUtf8("Abrir conteúdo")), nullptr) << "no content, no button";
    // The service clearly answers with an error here, unlike a lost connection: the mark is known
    // to have failed, and the notice says so.
    service().replace(
        "POST", "/v1/academy/lessons/{id}/complete", [](const RecordedRequest&) { return FakeAnswer::json({}, 500); });
    const std::size_t reads = service().requestsTo("GET", "/v1/academy/tracks/financeiro").size();
    AppIconButton* mark = iconButton(quiz, QString::fromUtf8("Marcar como concluída"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->iconName(), "check_circle_outline");
    mark->click();
    // Looked for right after the click with no wait, so the ring must appear before any answer can
    // be processed. The cast also fails if the name belongs to another kind of widget.
    EXPECT_NE(qobject_cast<BusySpinner*>(money->findChild<QWidget*>("academyLessonBusy")), nullptr)
        << "a turning ring while the mark is sent";
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QString::fromUtf8("Não foi possível marcar a aula como concluída.")); }));
    ASSERT_TRUE(waitUntil([money] { return money->completing().isEmpty(); }));
    // Checked once completing() is empty, when the failure has been fully handled. The stored
    // state is not in doubt, so there is no reason to read the track again.
    EXPECT_EQ(service().requestsTo("GET", "/v1/academy/tracks/financeiro").size(), reads) << "nothing reloaded";
    // The tile is searched for again because `mark` may belong to a card that was replaced while
    // the ring was shown.
    ASSERT_TRUE(waitUntil([money] {
        return iconButton(cardOf(money, "academyLesson", QString::fromUtf8("Teste rápido")),
            QString::fromUtf8("Marcar como concluída"));
    })) << "the tile is back to its mark";

    auto* missing = show(new AcademyTrackScreen("nenhuma"));
    ASSERT_TRUE(waitUntil([missing] { return shows(missing, "Sem aulas publicadas"); }));
}
