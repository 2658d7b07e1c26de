// One person's agenda configuration: the record saved with the dialog left open, the week and the dated
// blocks working under the name last saved, the tabs of each mode and the defaults of a record.

#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/agenda_settings/professional_week_editor.h"
#include "features/agenda_settings/widgets/agenda_config_dialog.h"
#include "features/appointment_detail/appointment_detail_hooks.h"
#include "features/appointment_detail/block_time_dialog.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/settings/rooms_settings.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Tests open the configuration through open(), which starts the dialog's coroutine and keeps its
// result in answer. They then act on the widgets, wait for requests or notices, and read answer
// once the dialog is closed.
class AgendaConfigDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // The professional's list of blocks, holding the one block "Congresso" (id "b1").
    TimeBlocksList* showCongressBlock()
    {
        // The answer is set before the list is built, because the list reads its blocks by itself.
        // It stays the same for later reads, until a test replaces it.
        const QJsonObject congress { { "id", "b1" }, { "reason", "Congresso" }, { "starts_at", "2026-07-01T13:00:00Z" },
            { "ends_at", "2026-07-01T21:00:00Z" } };
        service().replace("GET", "/v1/agenda/time-blocks",
            FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray { congress } } }));
        return show(new TimeBlocksList({ TimeBlocksOwner::Kind::professional, QStringLiteral("Dra. Helena Prado") }));
    }

    // A dialog left open is closed, and its answer awaited, before the window goes.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        // The base goes last: the dialogs still need the window while they close.
        ScreenTest::TearDown();
    }

    // Starts the dialog without waiting for its end and returns it while still open, so the test
    // can work on it. The result comes later, in answer.
    AgendaConfigDialog* open(AgendaConfigInputs inputs)
    {
        // Each call gets a new holder. A coroutine of an earlier dialog keeps its own copy of the
        // pointer, so when it ends late it cannot write into the answer of this one.
        answer = std::make_shared<std::optional<std::optional<bool>>>();
        // Everything is passed as a parameter and nothing is captured: parameters live in the
        // coroutine's frame, while captures would die with this temporary lambda at the end of the
        // statement, before the dialog is answered.
        [](QWidget* context, AgendaConfigInputs in,
            std::shared_ptr<std::optional<std::optional<bool>>> out) -> QCoro::Task<> {
            // The result is taken into a local first and stored in one step, so the outer optional
            // gets its value only once the dialog has ended.
            auto awaitedOut = co_await showAgendaConfigDialog(context, std::move(in));
            *out = std::move(awaitedOut);
        }(&window(), std::move(inputs), answer);
        // A QCoro task runs at once up to its first suspension, so the dialog is already on screen
        // here and needs no wait.
        auto* dialog = visibleDialog<AgendaConfigDialog>();
        EXPECT_TRUE(dialog);
        return dialog;
    }

    // Reads the tabs left to right, so a comparison checks their order as well as their wording.
    static QStringList labels(AgendaConfigDialog* dialog)
    {
        QStringList shown;
        for (int index = 0; index < dialog->tabs()->tabBar()->count(); ++index)
            shown.append(dialog->tabs()->tabBar()->tabText(index));
        return shown;
    }

    // The second room has a blank name, which the field has to replace with a label of its own.
    // The ids are numbers, while the records in these tests hold them as text.
    JsonList rooms() const
    {
        return { QJsonObject { { "id", 201 }, { "name", "Consultório 1" } },
            QJsonObject { { "id", 202 }, { "name", " " } } };
    }

    // The outer optional is empty while the dialog is open. The inner one is empty when it was
    // left without an answer, and otherwise tells whether the list has to be read again. So
    // **answer is the inner optional, not the bool.
    std::shared_ptr<std::optional<std::optional<bool>>> answer;
};

} // namespace

TEST_F(AgendaConfigDialogTest, ANewProfessionalIsCreatedOnceThenUpdatedAndItsHoursFollowTheSavedName)
{
    // An empty name, no record and no names already in the agenda; the last flag brings the tab
    // with the person's data, which the test of a name alone does not have.
    AgendaConfigDialog* dialog = open({ QString(), rooms(), std::nullopt, {}, true });
    EXPECT_EQ(dialog->title(), u"Novo profissional");
    EXPECT_EQ(labels(dialog), (QStringList { "Informações", "Programação Semanal", "Bloqueios Pontuais" }));
    // Compares whole texts and looks at hidden labels too, since pages 1 and 2 are behind the
    // first tab.
    const auto says = [](QWidget* page, const char* text) {
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
            [text](const QLabel* label) { return label->text() == QString::fromUtf8(text); });
    };
    EXPECT_TRUE(says(dialog->page(1), "Informe o nome do profissional para configurar horários."));
    EXPECT_TRUE(says(dialog->page(2), "Informe o nome do profissional para configurar bloqueios."));
    // Hours and blocks are stored by the professional's name, so without one nothing is asked for.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/agenda/time-blocks").empty());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/agenda/professional-work-intervals").empty());

    // A save with the name empty stops in the dialog: the message shows and no request leaves.
    dialog->saveButton()->click();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Informe o nome do profissional.")));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/settings/agenda-professionals").empty());

    // The blanks around the name are left out of the title, of the request and of the name saved.
    retype(dialog->nameField(), QStringLiteral("  Dra. Lia Moraes "));
    EXPECT_EQ(dialog->title(), u"Profissional — Dra. Lia Moraes") << "the title follows the typing";
    grabToPng(dialog, "agenda_config_new_1366");
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Profissional salvo")); }));
    // Remembers which notice this was. The second save shows the same text, and only a newer
    // number tells the two apart.
    const int firstSaved = newestNotice(QStringLiteral("Profissional salvo"));
    const auto created = service().requestsTo("POST", "/v1/settings/agenda-professionals");
    ASSERT_EQ(created.size(), 1u);
    // A creation sends the whole record, with the default colour and icon and explicit nulls for
    // what was left empty; an update sends only what changed.
    const QJsonObject body = created.front().json().toObject();
    EXPECT_EQ(body,
        (QJsonObject { { "name", "Dra. Lia Moraes" }, { "specialty", QJsonValue::Null }, { "color", "#3B82F6" },
            { "icon", "meeting_room" }, { "default_room_id", QJsonValue::Null }, { "active", true } }));
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for the hours";
    EXPECT_EQ(dialog->committedName(), u"Dra. Lia Moraes");
    // Takes the last request, so it is the name the week ended on that counts, not one asked for
    // in between.
    ASSERT_TRUE(waitUntil([this] {
        const auto asked = service().requestsTo("GET", "/v1/agenda/professional-work-intervals");
        return !asked.empty() && asked.back().queryValue("professional_name") == u"Dra. Lia Moraes";
    })) << "the week loads under the saved name";
    ASSERT_TRUE(waitUntil([this] {
        const auto asked = service().requestsTo("GET", "/v1/agenda/time-blocks");
        return !asked.empty() && asked.back().queryValue("professional_name") == u"Dra. Lia Moraes";
    }));

    retype(findNamed<QLineEdit>(dialog, QStringLiteral("agendaConfigSpecialty")), QStringLiteral("Dermatologia"));
    dialog->saveButton()->click();
    // The id in the path was given by the service, so the request is found by its prefix. Each
    // match overwrites the flag, so the latest update decides.
    bool updated = false;
    ASSERT_TRUE(waitUntil([this, &updated] {
        for (const RecordedRequest& r : service().requests()) {
            if (r.method == "PUT" && r.path.startsWith(u"/v1/settings/agenda-professionals/"))
                updated = r.json().toObject().value(u"specialty") == QJsonValue(QStringLiteral("Dermatologia"));
        }
        return updated;
    })) << "the second save updates the record the first created";
    // Told again: the first notice may have gone by now.
    ASSERT_TRUE(waitUntil([&] { return newestNotice(QStringLiteral("Profissional salvo")) > firstSaved; }));
    // Still one creation after two saves: the dialog took the id from the first answer, and the
    // same person is not added twice.
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/agenda-professionals").size(), 1u);

    // Leaving by the close button after a save answers true, so the caller knows there is
    // something to read again.
    dialog->findChild<AppDialogTitle*>()->closeButton()->click();
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    EXPECT_EQ(**answer, std::optional(true));
}

// The header shows the agenda's calendar with a check; a long warning about a name already in the agenda keeps
// to four lines, whole in its tooltip.
TEST_F(AgendaConfigDialogTest, TheHeaderShowsTheAgendaIconAndALongNameWarningKeepsToFourLines)
{
    // Repeated three times, the text is sure to need more than four lines, whatever the font.
    const QString who = QStringLiteral("Equipe de cirurgia bucomaxilofacial, implantodontia, periodontia, "
                                       "endodontia, ortodontia e odontopediatria das unidades Centro e Norte")
                            .repeated(3);
    AgendaConfigDialog* dialog = open({ QString(), rooms(), std::nullopt, { { "Lia Prates", who } }, true });
    // The last label with a picture wins; with none, the image stays null and differs from the
    // icon, so the check fails.
    QImage shown;
    for (const QLabel* label : dialog->findChild<AppDialogTitle*>()->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            shown = label->pixmap().toImage();
    }
    // Compares the drawn pixels, so the icon's name, its accent colour and its size of 22 are
    // checked at once.
    EXPECT_EQ(shown, iconPixmap(u"event_available", currentAccent().primary, 22).toImage());

    // The name typed and the one already listed share only their first word, and that is enough
    // for the warning.
    retype(dialog->nameField(), QStringLiteral("Lia Moraes"));
    settleLayouts();
    ElidedLabel* warning = dialog->nameWarning();
    // isHidden() tells only that the label itself was not hidden; isVisible(), awaited below, also
    // needs everything around it on screen.
    ASSERT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().startsWith(u"\"Lia Prates\" já está na agenda ("));
    ASSERT_TRUE(waitUntil([warning] { return warning->isVisible(); }));
    // The height depends on the width the text wraps at, so the layout is settled again once the
    // label is visible.
    settleLayouts();
    // Four pixels of slack over four lines of the font; a fifth line would go past them.
    EXPECT_LE(warning->height(), 4 * warning->fontMetrics().lineSpacing() + 4);
    EXPECT_TRUE(waitUntil([warning] { return warning->toolTip() == warning->text(); }))
        << "cut short, the whole warning is in the tooltip";
    grabToPng(dialog, "agenda_config_long_warning");
}

TEST_F(AgendaConfigDialogTest, AFailedSaveKeepsTheDialogAndClosingAnswersNothingSaved)
{
    // A refusal with a reason, unlike a lost answer: the service certainly stored nothing, which
    // is why closing may answer false.
    service().replace("POST", "/v1/settings/agenda-professionals",
        FakeAnswer::json(QJsonObject { { "message", "Nome em uso" } }, 422));
    // The name is given on opening, so the save passes the check for an empty name without typing.
    AgendaConfigDialog* dialog = open({ QStringLiteral("Rui"), rooms(), std::nullopt, {}, true });
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao salvar profissional: Nome em uso");
    EXPECT_TRUE(dialog->isVisible());
    // A refused save must not change this name, since hours and blocks are read and stored under
    // it.
    EXPECT_EQ(dialog->committedName(), u"Rui") << "the name the dialog opened with";
    dialog->findChild<AppDialogTitle*>()->closeButton()->click();
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    // Closing gives a definite "nothing saved", which is not the empty answer of a dialog left
    // with Escape.
    EXPECT_EQ(**answer, std::optional(false));
}

// A creation whose answer was lost may be stored: left then, by the close button or by Escape, the dialog
// answers true so the list is read again.
TEST_F(AgendaConfigDialogTest, LeftAfterALostAnswerTheDialogHasTheListReadAgain)
{
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        // The service does its work and only the reply is lost, so the record may exist although
        // the dialog never learns its id.
        service().injectFault("POST", "/v1/settings/agenda-professionals", { FakeFault::Kind::dropAfterWork });
        // Notices pile up over both rounds; without this mark the second would be satisfied by the
        // message of the first.
        const int before = newestNotice();
        AgendaConfigDialog* dialog = open({ QStringLiteral("Rui"), rooms(), std::nullopt, {}, true });
        ASSERT_TRUE(dialog);
        dialog->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(u'|').toStdString();
        EXPECT_FALSE(noticesSince(before).contains(QStringLiteral("Profissional salvo")));
        // The save button comes back when the request is over; leaving before that would test a
        // dialog still saving.
        ASSERT_TRUE(waitUntil([dialog] { return dialog->saveButton()->isEnabled(); }));
        // reject() is what Escape does. With nothing sent it answers nothing, but after a lost
        // save it has to answer true as the close button does.
        if (escape)
            dialog->reject();
        else
            dialog->findChild<AppDialogTitle*>()->closeButton()->click();
        ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
        EXPECT_EQ(**answer, std::optional(true));
    }
}

TEST_F(AgendaConfigDialogTest, ARecordsMissingValuesShowTheirDefaultsAndStayUnsetUntilChanged)
{
    // Each value is missing in its own way: a blank colour, an unknown icon, a blank specialty, a
    // room that is not in rooms(), and no "active" at all.
    const QJsonObject record { { "id", "305" }, { "name", "Rui Alves" }, { "color", "  " }, { "icon", "foguete" },
        { "specialty", "   " }, { "default_room_id", "999" } };
    AgendaConfigDialog* dialog = open({ QStringLiteral("Rui Alves"), rooms(), record, {}, true });
    EXPECT_FALSE(dialog->roomField()->value().isValid()) << "a room the clinic no longer has is dropped";
    QStringList options;
    for (const AppSelectOption& option : dialog->roomField()->options())
        options.append(option.label);
    // The empty choice comes first, then the rooms in the order given; the one with a blank name
    // is offered as "Sala".
    EXPECT_EQ(options, (QStringList { "Nenhuma", "Consultório 1", "Sala" }));
    EXPECT_TRUE(dialog->findChild<AppSwitch*>(QStringLiteral("agendaConfigActive"))->isChecked())
        << "absent counts as active";
    // Saved as shown, only the room the clinic no longer has goes: the defaults shown stay unset.
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Profissional salvo")); }));
    auto puts = service().requestsTo("PUT", "/v1/settings/agenda-professionals/305");
    // The update holds only the difference from the record. Sending the displayed defaults would
    // turn values nobody chose into stored ones.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "default_room_id", QJsonValue::Null } }));
    // Then what the user changes, and nothing else.
    retype(dialog->findChild<QLineEdit*>(QStringLiteral("agendaConfigSpecialty")), QStringLiteral("Endodontia"));
    dialog->saveButton()->click();
    // Waits for the count of two, because the first update went to the same path and would satisfy
    // a plain search.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/settings/agenda-professionals/305").size() == 2; }));
    puts = service().requestsTo("PUT", "/v1/settings/agenda-professionals/305");
    // The room is not sent again: once saved, the new state is what the next difference is taken
    // from.
    EXPECT_EQ(puts.back().json().toObject(), (QJsonObject { { "specialty", "Endodontia" } }));
}

TEST_F(AgendaConfigDialogTest, TheHoursOfANameAloneWithShorterTabsOnASmallWindow)
{
    // The inputs after the rooms keep their defaults, so there is no record to edit, only the
    // hours and blocks kept under a name.
    AgendaConfigDialog* dialog = open({ QStringLiteral("Dr. Bruno Lima"), rooms() });
    EXPECT_EQ(dialog->title(), u"Configurar Agenda — Dr. Bruno Lima");
    EXPECT_EQ(labels(dialog), (QStringList { "Programação Semanal", "Bloqueios Pontuais" }));
    auto* week = dialog->findChild<ProfessionalWeekEditor*>();
    ASSERT_TRUE(week);
    // The week is read as the dialog opens. Before the load ends the editor's week says nothing,
    // so the intervals are checked after it.
    ASSERT_TRUE(waitUntil([week] { return !week->isLoading(); }));
    EXPECT_FALSE(week->week().intervals().isEmpty());
    // Without the tab of personal data the blocks are at index 1; in the full dialog they are at
    // 2.
    dialog->tabs()->setCurrentIndex(1);
    auto* blocks = dialog->findChild<TimeBlocksList*>();
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading() && !blocks->blocks().isEmpty(); }));
    // Who blocked the time and when, on the clinic's clock.
    ASSERT_TRUE(waitUntil([blocks] { return blocks->findChild<QLabel*>(QStringLiteral("timeBlockCreator")); }));
    const QLabel* creator = blocks->findChild<QLabel*>(QStringLiteral("timeBlockCreator"));
    EXPECT_TRUE(creator->text().startsWith(u"Bloqueado por Carla Recepção · ")) << creator->text().toStdString();
    // The moment depends on the demo data, so the shape is checked through the length: "dd/MM/yyyy
    // HH:mm" stands for its 16 characters, and seconds or a two-digit year would change it.
    EXPECT_EQ(creator->text().size(), QStringLiteral("Bloqueado por Carla Recepção · dd/MM/yyyy HH:mm").size());
    settleLayouts();
    grabToPng(dialog, "agenda_config_blocks_1366");
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    // answer->value() is the inner optional: the dialog has ended, and it carries no yes or no.
    EXPECT_EQ(answer->value(), std::nullopt) << "Escape answers nothing";

    // The width is set before opening, as the shorter labels are what a dialog opened in a narrow
    // window shows. This second dialog is left for the tear-down to close.
    resizeWindow(620, 700);
    EXPECT_EQ(labels(open({ QStringLiteral("Dr. Bruno Lima"), rooms() })), (QStringList { "Horários", "Bloqueios" }));
    // The wording can be asked for without a dialog; with both flags set it gives the short labels
    // including the one for personal data.
    EXPECT_EQ(AgendaConfigDialog::tabLabels(true, true), (QStringList { "Dados", "Horários", "Bloqueios" }));
}

TEST_F(AgendaConfigDialogTest, AProfessionalWithoutBlocksAndTheDialogOnASmallWindow)
{
    resizeWindow(1024, 700);
    AgendaConfigDialog* dialog = open({ QStringLiteral("Dra. Helena Prado"), rooms(), std::nullopt, {}, true });
    // The frame counts too, so no border or title of the dialog may reach past the window.
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    EXPECT_LE(dialog->frameGeometry().width(), 1024);
    settleLayouts();
    grabToPng(dialog, "agenda_config_info_1024");
    // With the tab of personal data present, the blocks are the third page.
    dialog->tabs()->setCurrentIndex(2);
    auto* blocks = dialog->findChild<TimeBlocksList*>();
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
    EXPECT_TRUE(shows(blocks, QStringLiteral("Nenhum bloqueio pontual.")));
    EXPECT_EQ(blocks->createButton()->text(), u"Novo Bloqueio");
    dialog->tabs()->setCurrentIndex(1);
    settleLayouts();
    grabToPng(dialog, "agenda_config_week_1024");
}

namespace {

// 22:30 at the clinic on the 16th, already the 17th in UTC.
class ProfessionalBlocksLateEveningTest : public ScreenTest
{
protected:
    QDateTime startInstant() const override { return QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC); }
};

} // namespace

// A weekly series shows the repeat mark and "Recorrente", a period the block mark and "Período", a single block
// no badge; a block without a reason is "Bloqueio", and one whose start does not read keeps only " • ".
TEST_F(AgendaConfigDialogTest, EachBlockCardShowsItsKind)
{
    // Both series get the same dates and differ only in their type, so the mark and the badge can
    // come from nothing else.
    const auto pattern = [](const char* type) {
        return QJsonObject { { "type", type }, { "start_date", "2026-07-01" }, { "end_date", "2026-07-31" } };
    };
    // The first two are flagged as recurring, one on weekdays and one as a plain period. The third
    // has a blank reason, dates that do not parse and no recurrence at all.
    const QJsonArray listed {
        QJsonObject { { "id", "b1" }, { "reason", "Pilates" }, { "starts_at", "2026-07-01T12:00:00Z" },
            { "ends_at", "2026-07-01T13:00:00Z" }, { "is_recurring", true },
            { "recurrence_pattern", pattern("weekdays_in_range") } },
        QJsonObject { { "id", "b2" }, { "reason", "Férias" }, { "starts_at", "2026-07-01T11:00:00Z" },
            { "ends_at", "2026-07-01T21:00:00Z" }, { "is_recurring", true },
            { "recurrence_pattern", pattern("date_range") } },
        QJsonObject { { "id", "b3" }, { "reason", "  " }, { "starts_at", "amanhã" }, { "ends_at", "depois" } },
    };
    service().replace("GET", "/v1/agenda/time-blocks", FakeAnswer::json(QJsonObject { { "time_blocks", listed } }));
    auto* blocks
        = show(new TimeBlocksList({ TimeBlocksOwner::Kind::professional, QStringLiteral("Dra. Helena Prado") }));
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
    QStringList icons;
    // A picture does not tell its name, so the label's iconName property is read. The order is
    // that of the blocks served, which ties each icon to its block.
    for (const QLabel* icon : blocks->findChildren<QLabel*>(QStringLiteral("timeBlockIcon")))
        icons.append(icon->property("iconName").toString());
    EXPECT_EQ(icons, (QStringList { "repeat", "block", "block" }));
    QStringList badges;
    for (const AppBadge* badge : blocks->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_EQ(badges, (QStringList { "Recorrente", "Período" })) << "a single block has no badge";
    // A series shows the range of its pattern, 1 to 31 July, not the single day of its own start
    // and end.
    EXPECT_TRUE(shows(blocks, QStringLiteral("01/07/2026 a 31/07/2026 • ")));
    EXPECT_TRUE(shows(blocks, QStringLiteral("Bloqueio")));
    // The whole text of each label is compared here, because the other cards contain the same
    // separator between their dates and hours and a search for part of a text would find it there.
    QStringList texts;
    for (const QLabel* label : blocks->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral(" • "))) << "a start that does not read leaves the separator alone";
}

// A block's card is reached by Tab and Enter opens it, as a click does.
TEST_F(AgendaConfigDialogTest, ABlocksCardOpensFromTheKeyboard)
{
    TimeBlocksList* blocks = showCongressBlock();
    QWidget* card = nullptr;
    // The card is looked up again at each try, because it exists only after the list has been
    // read.
    ASSERT_TRUE(waitUntil([blocks, &card] {
        card = blocks->findChild<QWidget*>(QStringLiteral("timeBlockCard"));
        return card && card->isVisible();
    }));
    // The focus has to reach the card by Tab presses alone; giving it the focus directly would not
    // prove that it is in the tab order.
    ASSERT_TRUE(tabTo(blocks->window(), card));
    EXPECT_EQ(card->accessibleName(), u"Congresso");
    QTest::keyClick(card, Qt::Key_Return);
    BlockTimeDialog* dialog = nullptr;
    // Enter has to open the block's own dialog, which is closed again so that the test leaves
    // nothing open.
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<BlockTimeDialog>()) != nullptr; }));
    dialog->reject();
}

// "Excluir" removes the block without a conflict check, with nothing else to start meanwhile; a refused removal
// tells why and keeps the list, a removal done reads the list again behind the cards still shown, which stay off until
// it answers.
TEST_F(AgendaConfigDialogTest, ABlockRemovedFromItsDialogIsReadAgainWithoutAWait)
{
    TimeBlocksList* blocks = showCongressBlock();
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading() && blocks->blocks().size() == 1; }));
    // Opens the first block and presses its delete button. It uses EXPECT because a lambda that
    // returns a value cannot hold a fatal assertion; the check for null before the click keeps a
    // missing dialog from being used.
    const auto removeFromDialog = [blocks] {
        blocks->openBlock(blocks->blocks().first());
        BlockTimeDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BlockTimeDialog>()) != nullptr; }));
        return dialog && click(dialog, QStringLiteral("Excluir"));
    };

    // The refusal is held back for three seconds, which leaves time to look at the list while the
    // removal is under way.
    service().replace("DELETE", "/v1/agenda/time-blocks/b1",
        FakeAnswer::json(QJsonObject { { "message", "Bloqueio em uso." } }, 409).after(3000ms));
    ASSERT_TRUE(removeFromDialog());
    // The request is recorded on arrival, before its delayed answer, so from here the removal is
    // known to be pending.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("DELETE", "/v1/agenda/time-blocks/b1").empty(); }));
    EXPECT_FALSE(blocks->createButton()->isEnabled()) << "nothing starts while the block is removed";
    EXPECT_FALSE(blocks->findChild<QWidget*>(QStringLiteral("timeBlockCard"))->isEnabled());
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Erro ao salvar bloqueio: Bloqueio em uso.")); }));
    // After the refusal the list must be usable again, with the block still in it.
    EXPECT_TRUE(blocks->createButton()->isEnabled());
    EXPECT_TRUE(shows(blocks, QStringLiteral("Congresso")));

    // From here the removal succeeds and the next read finds no block; that read takes 3.5 s, so
    // the time between the two can be observed.
    service().replace("DELETE", "/v1/agenda/time-blocks/b1", FakeAnswer::empty());
    service().replace("GET", "/v1/agenda/time-blocks",
        FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray {} } }).after(3500ms));
    // The first load is already recorded, so only a count above this one proves a new read.
    const std::size_t reads = service().requestsTo("GET", "/v1/agenda/time-blocks").size();
    ASSERT_TRUE(removeFromDialog());
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/agenda/time-blocks").size() > reads; }));
    EXPECT_FALSE(blocks->findChild<QWidget*>(QStringLiteral("timeBlocksLoading")))
        << "the cards stay while the list is read again";
    // The removed block is still drawn, from the list read before. It is the disabled card that
    // keeps it from being opened meanwhile.
    EXPECT_TRUE(shows(blocks, QStringLiteral("Congresso")));
    EXPECT_FALSE(blocks->findChild<QWidget*>(QStringLiteral("timeBlockCard"))->isEnabled())
        << "the removed block is not opened again before the list is read";
    EXPECT_FALSE(blocks->createButton()->isEnabled());
    ASSERT_TRUE(waitUntil([blocks] { return shows(blocks, QStringLiteral("Nenhum bloqueio pontual.")); }));
    EXPECT_TRUE(blocks->createButton()->isEnabled());
    // The conflict check is a creation sent as a dry run, so no POST at all means that neither a
    // check nor a creation took place.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/agenda/time-blocks").empty());
}

// A removal whose answer was lost may be done: told as unknown, and the list read again shows whether the
// block is still there.
TEST_F(AgendaConfigDialogTest, ABlockRemovalWhoseAnswerIsLostReadsTheListAgain)
{
    TimeBlocksList* blocks = showCongressBlock();
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading() && blocks->blocks().size() == 1; }));
    // Taken before the removal, so that the read it causes can be told from the first load.
    const std::size_t reads = service().requestsTo("GET", "/v1/agenda/time-blocks").size();
    // The service may have removed the block although its reply never comes, so the list cannot
    // assume either outcome.
    service().injectFault("DELETE", "/v1/agenda/time-blocks/b1", { FakeFault::Kind::dropAfterWork });
    blocks->openBlock(blocks->blocks().first());
    BlockTimeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BlockTimeDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // Only the new read is checked and not what it shows, because the service here still answers
    // with the block.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/agenda/time-blocks").size() > reads; }));
    // After an unknown outcome the list must not stay locked: the load ends and a new block can be
    // started.
    EXPECT_TRUE(waitUntil([blocks] { return !blocks->isLoading() && blocks->createButton()->isEnabled(); }));
}

TEST_F(ProfessionalBlocksLateEveningTest, ANewBlockOpensOnTheClinicsDay)
{
    // This fixture has no set-up of its own, so the test signs in by itself before the list asks
    // for anything.
    session();
    auto* blocks
        = show(new TimeBlocksList({ TimeBlocksOwner::Kind::professional, QStringLiteral(" Dr. Bruno Lima ") }));
    ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
    // The blanks around the name must not reach the query, as the service would look for another
    // professional.
    EXPECT_EQ(service().requestsTo("GET", "/v1/agenda/time-blocks").back().queryValue("professional_name"),
        u"Dr. Bruno Lima");
    blocks->createButton()->click();
    auto* dialog = visibleDialog<BlockTimeDialog>();
    ASSERT_TRUE(dialog);
    // payloads() gives either the requests to send or something else when the form cannot be sent;
    // the dialog as opened must already hold a sendable block.
    const auto payloads = dialog->payloads();
    ASSERT_TRUE(std::holds_alternative<QList<QJsonObject>>(payloads));
    const QJsonObject first = std::get<QList<QJsonObject>>(payloads).first();
    // 08:00 at the clinic, three hours behind UTC, is 11:00Z on the 16th. A day taken from the UTC
    // date would give the 17th at the same hour.
    EXPECT_TRUE(first.value(u"starts_at").toString().startsWith(u"2026-12-16T11:00"))
        << first.value(u"starts_at").toString().toStdString() << ": 08:00 of the clinic's day";
    EXPECT_EQ(first.value(u"professional_name").toString(), u"Dr. Bruno Lima");
    // The pointer turns null when the dialog is destroyed, so the test ends only after it is
    // really gone.
    const QPointer<BlockTimeDialog> open(dialog);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&open] { return open.isNull(); }));
}

TEST_F(AgendaConfigDialogTest, TheBlockDialogsRoomsAreManagedFromTheirFieldAndTheChoiceStays)
{
    session();
    // The rooms manager reaches the block dialog through this hook, which is set before the dialog
    // is built.
    scope().read(appointmentDetailHooksProvider).roomsManageContent = createRoomsManageContent;
    BlockTimeInputs inputs;
    inputs.day = QDate(2026, 12, 16);
    // The second room is not among those the service lists as active, so it should go from the
    // options once the rooms are read again.
    inputs.roomNames = { QString::fromUtf8("Sala de estética"), QStringLiteral("Sala fechada") };
    inputs.initialRoom = QString::fromUtf8("Sala de estética");
    auto* dialog = new BlockTimeDialog(&window(), inputs);
    // The dialog is made by hand here, so it is told to delete itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    auto* room = findNamed<AppSelectField>(dialog, "agendaBlockRoom");
    ASSERT_TRUE(room);
    // The two rooms given and the entry for no room.
    ASSERT_EQ(room->options().size(), 3);
    auto* professional = findNamed<AppSelectField>(dialog, "agendaBlockProfessional");
    ASSERT_TRUE(professional);
    // isVisibleTo() asks about the field itself, so the answer does not depend on whether the
    // dialog is already on screen.
    EXPECT_FALSE(professional->isVisibleTo(dialog)) << "a room's block names nobody to choose";
    settleLayouts();
    grabToPng(dialog, "block_dialog_room_only");
    // The answer is queued before the entry is clicked, so the manage dialog is answered as closed
    // with no result and does not wait for a person.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    room->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar salas");
    entry->click();
    ASSERT_TRUE(waitUntil([room] { return room->options().size() == 5; }))
        << "Nenhuma sala and the four active rooms, the closed one gone";
    QStringList labels;
    for (const AppSelectOption& option : room->options())
        labels.append(option.label);
    EXPECT_EQ(labels,
        QStringList({ "Nenhuma sala", QString::fromUtf8("Consultório 1"), QString::fromUtf8("Consultório 2"),
            QString::fromUtf8("Sala de estética"), QString::fromUtf8("Sala de medicação") }));
    // The choice is kept by name and that name is in the new list, so reading the rooms again does
    // not reset it.
    EXPECT_EQ(room->value().toString(), QString::fromUtf8("Sala de estética"));
    // Only active rooms are asked for, which is how the closed one drops out.
    EXPECT_EQ(service().requestsTo("GET", "/v1/settings/rooms").back().queryValue("active"), u"1");
    dialog->reject();
}

TEST_F(AgendaConfigDialogTest, ManagingRoomsOffersTheActiveRoomsAfterwardsAndKeepsTheChoice)
{
    const QJsonObject record { { "id", "305" }, { "name", "Dra. Helena Prado" }, { "default_room_id", "201" } };
    AgendaConfigDialog* dialog = open({ QStringLiteral("Dra. Helena Prado"), rooms(), record, {}, true });
    // The record holds the room's id as text and rooms() as a number; the field has to match the
    // two and gives text back.
    EXPECT_EQ(dialog->roomField()->value().toString(), u"201");
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    dialog->roomField()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar salas");
    // Opening the dialog or the menu may already have asked for rooms, so only requests after this
    // count are considered below.
    const std::size_t askedBefore = service().requestsTo("GET", "/v1/settings/rooms").size();
    entry->click();
    // Five options replace the three built from rooms(), so the count cannot be reached before the
    // new list is in.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->roomField()->options().size() == 5; }))
        << "Nenhuma and the four active rooms of the clinic";
    EXPECT_EQ(dialog->roomField()->value().toString(), u"201");
    // The manage content asks for every room of its own, in an order that depends on the load: what counts is
    // that the field asked again for the active ones.
    const auto asked = service().requestsTo("GET", "/v1/settings/rooms");
    ASSERT_GT(asked.size(), askedBefore);
    // Skips the requests made before the click and accepts the one for active rooms at any place
    // after them.
    EXPECT_TRUE(std::any_of(asked.begin() + std::ptrdiff_t(askedBefore), asked.end(),
        [](const auto& request) { return request.queryValue("active") == u"1"; }));
}

// A new block whose answer was lost may be stored: pressed again it goes under the first send's key, so the
// service stores it once, and a dialog then left reads the list again.
TEST_F(AgendaConfigDialogTest, ANewBlockWhoseAnswerIsLostIsStoredOnceAndTheListReadAgain)
{
    // name labels the round, overAppointments makes the check report a conflict, and retry chooses
    // between pressing again and leaving by the cancel button.
    struct Case
    {
        const char* name;
        bool overAppointments;
        bool retry;
    };
    const Case cases[] = {
        { "pressed again", false, true },
        { "over appointments, pressed again", true, true },
        { "over appointments, left", true, false },
    };
    const QJsonObject under { { "id", 77 }, { "professional_name", "Dr. Bruno Lima" },
        { "starts_at", "2026-12-16T12:00:00Z" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool retry = c.retry;
        const QJsonArray conflicts = c.overAppointments ? QJsonArray { under } : QJsonArray {};
        auto* blocks
            = show(new TimeBlocksList({ TimeBlocksOwner::Kind::professional, QStringLiteral("Dr. Bruno Lima") }));
        ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
        // The handler keeps a copy of what it captures and outlives this line, so the count is
        // shared through a pointer; a plain int would be counted in the copy and never seen here.
        const auto sends = std::make_shared<int>(0);
        FakeService* fake = &service();
        service().replace("POST", "/v1/agenda/time-blocks", [=](const RecordedRequest& r) {
            const QJsonObject body = r.json().toObject();
            // The same path serves the check and the creation. A dry run stores nothing, so it is
            // answered with the conflicts and left out of the count.
            if (body.value("dry_run").toBool())
                return FakeAnswer::json(QJsonObject { { "conflicts", conflicts } });
            // The fault is set from inside the first real send, so it hits that one. Set before
            // the press, it could be spent on the dry run that comes first.
            if (++*sends == 1)
                fake->injectFault("POST", "/v1/agenda/time-blocks", { FakeFault::Kind::dropAfterWork });
            return FakeAnswer::json(QJsonObject { { "time_block", body } }, 201);
        });
        const std::size_t reads = service().requestsTo("GET", "/v1/agenda/time-blocks").size();
        const int before = newestNotice();
        // Requests of earlier rounds stay recorded; this marks where the ones of this round begin.
        const std::size_t posted = service().requestsTo("POST", "/v1/agenda/time-blocks").size();
        blocks->createButton()->click();
        BlockTimeDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<BlockTimeDialog>()) != nullptr; }));
        // The dialog goes away when the block is stored or cancelled, so it is watched through a
        // pointer that turns null instead of dangling.
        const QPointer<BlockTimeDialog> open(dialog);
        // The question over appointments underneath is a wait of its own, between the check and the creation.
        const auto press = [&] {
            // One press is the whole way to a send: the button, and over appointments also the
            // confirmation. A second press goes through the question again.
            if (!clickOnceEnabled(open, QStringLiteral("Bloquear")))
                return false;
            if (!c.overAppointments)
                return true;
            AppDialog* question = nullptr;
            const bool asked = waitUntil([&] {
                // The block dialog is still visible under the question, so it is left out of the
                // search; the object name then makes sure that it is the confirmation that was
                // found.
                question = visibleDialog<AppDialog>({ open.data() });
                return question && question->objectName() == "confirmDialog";
            });
            return asked && clickOnceEnabled(question, QStringLiteral("Bloquear mesmo assim"));
        };
        ASSERT_TRUE(press());
        ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(u'|').toStdString();
        if (retry) {
            // The button is enabled again once the lost send has been dealt with. The pointer is
            // tested first in each try, as the dialog might be gone.
            ASSERT_TRUE(
                waitUntil([&] { return open && button(open, "Bloquear") && button(open, "Bloquear")->isEnabled(); }));
            ASSERT_TRUE(press());
            ASSERT_TRUE(waitUntil([&open] { return open.isNull(); })) << notices().join(u'|').toStdString();
            QList<QByteArray> keys;
            const auto posts = service().requestsTo("POST", "/v1/agenda/time-blocks");
            // Starts at this round's first request and skips the dry runs, so only real creations
            // are compared.
            for (auto it = posts.begin() + std::ptrdiff_t(posted); it != posts.end(); ++it) {
                if (!it->json().toObject().value(u"dry_run").toBool())
                    keys.append(it->header("Idempotency-Key"));
            }
            // The lost send and the repeated one. Equal keys mean something only if they are not
            // empty, hence the check that follows.
            ASSERT_EQ(keys.size(), 2);
            EXPECT_FALSE(keys.at(0).isEmpty());
            EXPECT_EQ(keys.at(1), keys.at(0)) << "the second press goes under the first's key";
            // The handler ran once for two sends: the second, under a known key, got its answer
            // without reaching the handler again.
            EXPECT_EQ(*sends, 1) << "the block is stored once";
        } else {
            // Leaving has to wait as well, until the cancel button can be pressed after the lost
            // send.
            ASSERT_TRUE(
                waitUntil([&] { return open && button(open, "Cancelar") && button(open, "Cancelar")->isEnabled(); }));
            ASSERT_TRUE(clickOnceEnabled(open, QStringLiteral("Cancelar")));
            ASSERT_TRUE(waitUntil([&open] { return open.isNull(); }));
        }
        // It holds for both ways out: after a block is stored, and after a dialog is left with the
        // outcome unknown.
        EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/agenda/time-blocks").size() > reads; }))
            << "the list is read again";
        ASSERT_TRUE(waitUntil([blocks] { return !blocks->isLoading(); }));
        // No fault may stay armed, or it would hit the first request of the next round.
        service().clearFaults();
    }
}
