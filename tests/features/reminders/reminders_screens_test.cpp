// The reminder rules page, its form and the agenda report as a user meets them, against the development
// service: the demo rules, a new smart rule with follow-ups, the report opened from the agenda's buttons,
// its periods, the coverage of a day and the PDF.

#include "app/app_screens.h"
#include "core/api/agenda/agenda_api.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/route_table.h"
#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/plain_text_labels.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/forms/follow_up_attempts_editor.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_header_tools.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/reminders/agenda_report_dialog.h"
#include "features/reminders/screens/appointment_reminders_screen.h"
#include "features/reminders/widgets/agenda_charts.h"
#include "features/reminders/widgets/clinic_holidays_dialog.h"
#include "features/reminders/widgets/powered_by_switch.h"
#include "features/reminders/widgets/reminder_advance_dialog.h"
#include "features/reminders/widgets/reminder_coverage_view.h"
#include "features/reminders/widgets/reminder_rule_basics.h"
#include "features/reminders/widgets/reminder_rule_form_dialog.h"
#include "features/reminders/widgets/reschedule_list_view.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QValueAxis>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the instance select's menu and hands its "Gerenciar WhatsApp" entry (null when none shows).
AppManageEntry* openManageEntry(AppSelectField* numbers)
{
    // The menu has to be open before the lookup below: the entry belongs to the popup, not to the
    // select, so searching the select itself would not lead to it.
    numbers->open();
    AppSelectSearchMenu* menu = nullptr;
    // The predicate assigns the pointer as a side effect, so a wait that succeeds has already
    // found the menu and needs no second lookup. On a timeout the pointer is still null and the
    // function leaves before dereferencing it.
    if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
        return nullptr;
    // findChild gives null when the menu holds no such entry, so both callers assert the pointer
    // before they click it.
    return menu->findChild<AppManageEntry*>();
}

// GoogleTest builds a new fixture object for each test, so nothing kept here carries over to the
// next one. The helpers find widgets by object name, text or tooltip and read what the screens
// sent from the requests the service recorded; renaming one of those strings in the application
// breaks the lookups here.
class RemindersTest : public ScreenTest
{
protected:
    // The base set-up runs first because the two calls after it work on what it prepares. The 1366
    // × 768 window is the starting size that the picture names ending in 1366 refer to; tests
    // about narrower windows call resizeWindow again in their body.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // The date comes from the clinic clock's provider and not from QDate::currentDate(), which
    // follows the machine's time zone and can already be on another day around midnight. Expected
    // query values such as today().addDays(-29) are built from it.
    QDate today() { return readProvider(clinicClockProvider).today(); }

    // Hands back the newest request with this method and path, or nullopt while there is none,
    // which is what the wait loops poll with has_value(). An older request to the same path
    // satisfies such a wait too, so a test that expects a further one compares the query values or
    // counts the requests instead.
    std::optional<RecordedRequest> lastTo(const QByteArray& method, const QString& path)
    {
        // The list is a local of this call, so the record is put into the optional by value; a
        // reference or pointer to back() would dangle after the return.
        const auto found = service().requestsTo(method, path);
        return found.empty() ? std::nullopt : std::optional(found.back());
    }

    // The page header's count badge.
    static QString rulesCount(QWidget* screen)
    {
        auto* badge = screen->findChild<CountBadge*>(QStringLiteral("reminderRulesCount"));
        return badge ? badge->label() : QStringLiteral("<none>");
    }

    // An icon button of the page, found by its tooltip.
    static AppIconButton* iconAction(QWidget* screen, const QString& tooltip)
    {
        // Several cards carry the same tooltip, so the first visible match in child order is
        // returned. The deletion test relies on this: its "Excluir" is the button of the first
        // card, rule 6301. isVisible() is also false while a parent is hidden, which leaves out
        // buttons on pages that are not shown.
        for (AppIconButton* action : screen->findChildren<AppIconButton*>()) {
            if (action->toolTip() == tooltip && action->isVisible())
                return action;
        }
        return nullptr;
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. When the button is
    // missing only this helper ends; the calling test goes on and fails at its next wait.
    static void refresh(QWidget* screen)
    {
        AppIconButton* action = iconAction(screen, QStringLiteral("Atualizar"));
        ASSERT_TRUE(action);
        QTest::mouseClick(action, Qt::LeftButton);
    }

    // Opens the page form of the screen (false; the settings tab passes true) and waits for the
    // name of one demo rule, which shows that the list has been read and drawn. Tests whose
    // service answers with other rules from the start cannot use it, because that name would never
    // appear.
    AppointmentRemindersScreen* openRules()
    {
        auto* screen = show(new AppointmentRemindersScreen(false));
        EXPECT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Confirmação 1 dia antes")); }));
        return screen;
    }

    // The coroutine that opened the dialog ends once it has released it.
    static void closeAndRelease(QDialog* dialog)
    {
        // QPointer turns null when the dialog is destroyed, so the wait watches for the end of the
        // object and not only for it being hidden. It is captured by value, and a raw pointer
        // would dangle at this point.
        QPointer<QDialog> alive(dialog);
        dialog->reject();
        EXPECT_TRUE(waitUntil([alive] { return alive.isNull(); }));
    }

    // The function returns a pointer, so it can use only EXPECT and not ASSERT: after a failed
    // wait it still returns, possibly with null, and the callers assert the result before touching
    // the dialog.
    AgendaReportDialog* waitReport()
    {
        AgendaReportDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AgendaReportDialog>()) != nullptr; }));
        // The dialog becoming visible does not yet mean that its request has left; the second wait
        // lets callers read the report's query values straight away.
        EXPECT_TRUE(waitUntil([this] { return lastTo("GET", QStringLiteral("/v1/agenda/report")).has_value(); }));
        return dialog;
    }
};

// Works on the four seeded rules without changing them, so the counts of cards, buttons and tiles
// below can be exact. Adding a demo rule to the development service means adjusting the fours here
// and the counts derived from them in other tests.
TEST_F(RemindersTest, TheRulesPageDescribesEachDemoRule)
{
    auto* screen = openRules();
    for (const char* text : { "Envia: 1 dia antes, às 09:00", "• Cobra retorno: Sim (3 tentativas, intervalo de 24h)",
             "• Destino: Grupo do paciente, ou o WhatsApp dele se não tiver grupo",
             "Lembrete simples (não solicita confirmação)", "• Confirmação e cancelamento pelo link" }) {
        // The literals hold accents and bullets, so they are decoded as UTF-8 explicitly. The text
        // streamed into the expectation names the missing line, since the loop would otherwise
        // report the same source line for all five.
        EXPECT_TRUE(shows(screen, QString::fromUtf8(text))) << text;
    }
    // Four is the number of seeded rules. The test that creates a rule expects 5 on the same badge
    // and the one that deletes a rule expects 3.
    EXPECT_EQ(rulesCount(screen), QStringLiteral("4 regras"));
    // The header's back and refresh are icon buttons with their tooltips.
    auto* back = iconAction(screen, QStringLiteral("Voltar para a agenda"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->iconName(), QStringLiteral("arrow_back"));
    auto* refresh = iconAction(screen, QStringLiteral("Atualizar"));
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->iconKind(), AppIconKind::refresh);
    // Each card's edit and delete are outlined icon buttons, the delete in the danger colour.
    int edits = 0;
    int deletes = 0;
    // The checks inside the loop pass silently when no button matches, so the two counters are
    // compared with 4 afterwards: that proves the loop really met one edit and one delete button
    // for each rule.
    for (AppIconButton* action : screen->findChildren<AppIconButton*>()) {
        if (action->toolTip() == QStringLiteral("Editar")) {
            ++edits;
            EXPECT_TRUE(action->isOutlined());
        } else if (action->toolTip() == QStringLiteral("Excluir")) {
            ++deletes;
            EXPECT_TRUE(action->isOutlined());
            EXPECT_EQ(action->iconColor(), appColors().danger);
        }
    }
    EXPECT_EQ(edits, 4);
    EXPECT_EQ(deletes, 4);
    // The banner leads with the information mark; each card with its chat tile (the primary colour only for a
    // rule that asks for confirmation) and its send moment with the clock; the simple reminder's line is italic.
    auto* infoMark = screen->findChild<QLabel*>(QStringLiteral("reminderRulesInfoMark"));
    ASSERT_TRUE(infoMark && infoMark->isVisible());
    // Marks are compared as drawn pictures: the expected pixmap is built from the icon name,
    // colour and size, and QImage compares the content. A change of any of the three makes the
    // pictures differ.
    EXPECT_EQ(infoMark->pixmap().toImage(), iconPixmap(u"info_outline", currentAccent().primary, 18).toImage());
    const QImage asking = iconPixmap(u"chat", currentAccent().primary, 20).toImage();
    const QImage plain = iconPixmap(u"chat", appColors().inkMuted, 20).toImage();
    int askingTiles = 0;
    int plainTiles = 0;
    for (QLabel* tile : screen->findChildren<QLabel*>(QStringLiteral("reminderRuleTile"))) {
        // Each comparison adds 1 or 0. A tile drawn with another icon, colour or size adds to
        // neither counter, so the sum of 4 below fails, while the two lower bounds make sure that
        // both kinds occur among the demo rules.
        askingTiles += tile->pixmap().toImage() == asking;
        plainTiles += tile->pixmap().toImage() == plain;
    }
    EXPECT_EQ(askingTiles + plainTiles, 4);
    EXPECT_GE(askingTiles, 1);
    EXPECT_GE(plainTiles, 1);
    EXPECT_EQ(screen->findChildren<QLabel*>(QStringLiteral("reminderRuleClock")).size(), 4);
    // The italic check touches only labels with this exact text. That at least one such label
    // exists was established by the loop over the texts at the start of the test.
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Lembrete simples (não solicita confirmação)")) {
            EXPECT_TRUE(label->font().italic());
        }
    }
    grabToPng(&window(), QStringLiteral("reminder_rules_1366"));
}

// In the agenda settings' tab the rules stand in an embedded section: no page header, the count badge and
// "Nova mensagem" above the list, which opens the form.
TEST_F(RemindersTest, TheSettingsTabIsAnEmbeddedSectionWithoutPageHeader)
{
    // The flag true builds the embedded variant. openRules() cannot be used because it builds the
    // page with its header, so the wait for a demo rule's line is repeated here.
    auto* tab = show(new AppointmentRemindersScreen(true));
    auto* section = tab->findChild<EmbeddedSettingsSection*>();
    ASSERT_TRUE(section);
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Envia: 1 dia antes, às 09:00")); }));
    // The absence checks stand after the wait for the list on purpose: before the rules are drawn
    // they would hold for an empty tab as well.
    EXPECT_FALSE(tab->findChild<PageHeader*>());
    EXPECT_FALSE(shows(tab, QStringLiteral("Lembretes de consulta")));
    ASSERT_TRUE(section->countBadge());
    EXPECT_EQ(section->countBadge()->label(), QStringLiteral("4 regras"));
    EXPECT_EQ(button(tab, QStringLiteral("Relatório de envios")), nullptr);
    grabToPng(tab, QStringLiteral("reminder_rules_tab"));
    ASSERT_TRUE(click(tab, QStringLiteral("Nova mensagem")));
    ReminderRuleFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<ReminderRuleFormDialog>()) != nullptr; }));
    // The form is closed before the test ends, so the flow that opened it from "Nova mensagem"
    // gets its answer and does not stay open over the next test's window.
    form->close();
}

// Fills the form as a user would and then compares the POST body field by field. The interval
// between follow-ups is left untouched, so the 4 hours expected in the text and in the body are
// the form's own starting value, while the count and the first wait are typed.
TEST_F(RemindersTest, ANewSmartRuleWithFollowUpsIsSentWhole)
{
    auto* screen = openRules();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova mensagem")));
    ReminderRuleFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<ReminderRuleFormDialog>()) != nullptr; }));
    type(form->findChild<QPlainTextEdit*>(QStringLiteral("reminder-name")), QStringLiteral("Confirmação amanhã"));
    retype(form->findChild<QLineEdit*>(QStringLiteral("reminder-send-time")), QStringLiteral("08:30"));
    // The click turns the replies on, and only then does the follow-up editor have to be visible.
    // The same switch decides two values of the body below: requires_response is true and the type
    // is "confirmation".
    form->findChild<AppSwitch*>(QStringLiteral("reminder-smart-response"))->click();
    auto* editor = form->findChild<FollowUpAttemptsEditor*>();
    ASSERT_TRUE(editor->isVisibleTo(form));
    // The count is set to 3 before the third attempt's field is used, since at(2) requires that
    // three fields exist.
    retype(editor->countField(), QStringLiteral("3"));
    type(editor->attemptFields().at(2), QStringLiteral("Oi {nome}, ainda aguardamos."));
    retype(editor->waitField(), QStringLiteral("2"));
    // The sentence follows the typed numbers: with a first wait of 2 hours, an interval of 4 and 3
    // attempts the follow-ups leave 2, 6 and 10 hours after the message.
    EXPECT_TRUE(shows(form,
        QStringLiteral("1ª cobrança 2 horas depois do envio da mensagem; as seguintes a cada 4 "
                       "horas — 3 cobranças no total.")));
    grabToPng(form, QStringLiteral("reminder_rule_form_1366"));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));

    // The notice appears after the service has answered, so the request is certainly recorded when
    // it is read on the next line.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Regra criada.")); }));
    const auto sent = lastTo("POST", QStringLiteral("/v1/agenda/reminder-rules"));
    ASSERT_TRUE(sent);
    // The body is parsed once and each value is checked on its own, so a failure names the field.
    // Fields that are not mentioned here may be added to the request without breaking the test.
    const QJsonObject body = sent->json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), QStringLiteral("Confirmação amanhã"));
    EXPECT_EQ(body.value(u"type").toString(), QStringLiteral("confirmation"));
    EXPECT_TRUE(body.value(u"requires_response").toBool());
    EXPECT_EQ(body.value(u"send_at_time").toString(), QStringLiteral("08:30"));
    EXPECT_EQ(body.value(u"max_attempts").toInt(), 3);
    EXPECT_EQ(body.value(u"initial_wait_hours").toInt(), 2);
    EXPECT_EQ(body.value(u"attempt_interval_hours").toInt(), 4);
    // A text was typed into the third attempt, yet the body must have no key of this name:
    // contains() also rejects the key when its value is null or empty.
    EXPECT_FALSE(body.contains(u"followup_message_3"));
    // The badge changes only after the list has been read again, which happens later than the
    // notice, so it needs a wait of its own. Four seeded rules and the new one make 5.
    EXPECT_TRUE(waitUntil([screen] { return rulesCount(screen) == QStringLiteral("5 regras"); }));
}

// The title grows from one line up to five; the form's marks: a chat bubble on its title, the repeating event
// on the anticipation settings, people on the agendas' choice, the conversation on the replies' header.
TEST_F(RemindersTest, TheRuleFormsTitleGrowsAndItsPartsWearTheirMarks)
{
    // Built directly, without the page, and with nullopt, which is the form for a new rule. Its
    // parent is the test window, so the window owns the dialog and it needs no delete at the end.
    auto* form = new ReminderRuleFormDialog(&window(), std::nullopt);
    form->show();
    auto* name = form->findChild<QPlainTextEdit*>(QStringLiteral("reminder-name"));
    ASSERT_TRUE(name);
    // Heights are meaningful only after the pending layout work has run. Without settling first,
    // the one-line height used as the yardstick could be that of a field not laid out yet.
    settleLayouts();
    const int oneLine = name->height();
    type(name, QStringLiteral("Lembrete"));
    QTest::keyClick(name, Qt::Key_Return);
    type(name, QStringLiteral("da véspera"));
    settleLayouts();
    EXPECT_GT(name->height(), oneLine) << "a second line shows whole";
    // Each round presses Return and types a word, so the text grows by exactly the given number of
    // lines: it has 2 lines now, 5 after the first call and 8 after the second. The height must
    // grow up to the fifth line and then stay the same.
    const auto addLines = [name](int lines) {
        for (int line = 0; line < lines; ++line) {
            QTest::keyClick(name, Qt::Key_Return);
            type(name, QStringLiteral("mais"));
        }
        settleLayouts();
    };
    addLines(3);
    const int fiveLines = name->height();
    EXPECT_GT(fiveLines, oneLine);
    addLines(3);
    EXPECT_EQ(name->height(), fiveLines) << "past five lines it scrolls";

    const QColor primary = currentAccent().primary;
    // A null button makes the helper answer false instead of crashing, so a renamed object name
    // fails the expectation cleanly. Both icons are rendered at 18 × 18 before the comparison,
    // because QIcon itself has no equality.
    const auto wears = [primary](QPushButton* button, QStringView mark) {
        return button && button->icon().pixmap(18, 18).toImage() == themedIcon(mark, primary).pixmap(18, 18).toImage();
    };
    EXPECT_TRUE(wears(findNamed<QPushButton>(form, QStringLiteral("reminder-advance-settings")), u"event_repeat"));
    // This row needs the clinic's professionals, which arrive from the service after the form is
    // shown; the button inside it is checked only once the row stands. isVisibleTo(form) asks
    // whether it would show within the form, whatever the state of the window.
    ASSERT_TRUE(waitUntil([form] {
        auto* row = form->findChild<QWidget*>(QStringLiteral("reminder-professionals"));
        return row && row->isVisibleTo(form);
    })) << "the clinic's professionals arrived";
    EXPECT_TRUE(wears(findNamed<QPushButton>(form, QStringLiteral("reminder-professionals-button")), u"people"));
    auto* mark = form->findChild<QLabel*>(QStringLiteral("reminderResponseMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"forum", primary, 18).toImage());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("reminderSmartMark"))->pixmap().toImage(),
        iconPixmap(u"smart_toy", primary, 20).toImage());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("reminderSmartSparkle"))->pixmap().toImage(),
        iconPixmap(u"auto_awesome", primary, 14).toImage());

    // Each response card's head: its face or question mark and its bold title in its tone's colour.
    const struct
    {
        const char* title;
        const char16_t* icon;
        BadgeTone tone;
    } cards[] = { { "Paciente confirmou", u"sentiment_satisfied", BadgeTone::success },
        { "Paciente não confirmou", u"sentiment_dissatisfied", BadgeTone::danger },
        { "Resposta indeterminada", u"help_outline", BadgeTone::neutral } };
    // The labels share one object name and come back in child order, which has to match the order
    // of the cards array: confirmed, not confirmed, undetermined. The size is asserted before the
    // loop because at() needs a valid index.
    const QList<QLabel*> titles = form->findChildren<QLabel*>(QStringLiteral("reminderResponseCardTitle"));
    ASSERT_EQ(titles.size(), 3);
    for (int index = 0; index < 3; ++index) {
        const QColor tone = badgeColors(cards[index].tone).text;
        QLabel* title = titles.at(index);
        EXPECT_EQ(title->text(), QString::fromUtf8(cards[index].title));
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(title->palette().color(QPalette::WindowText), tone) << cards[index].title;
        // The mark is searched among all labels of the head that holds the title. The title itself
        // is one of them; it has no pixmap and gives a null image that matches nothing, so any_of
        // looks for the one label with the expected face.
        const QList<QLabel*> marks = title->parentWidget()->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](QLabel* shown) {
            return shown->pixmap().toImage() == iconPixmap(QStringView(cards[index].icon), tone, 18).toImage();
        })) << cards[index].title;
    }

    // With replies read, the follow-up sections carry the timer and the chat marks.
    form->findChild<AppSwitch*>(QStringLiteral("reminder-smart-response"))->click();
    QStringList sectionMarks;
    // Only marks shown after the switch was turned on are counted. A mark whose picture is neither
    // the timer nor the chat adds nothing, so a wrong icon turns up as a shorter list; the
    // comparison below also fixes the order, timer first.
    for (QLabel* shown : form->findChildren<QLabel*>(QStringLiteral("followUpSectionMark"))) {
        if (shown->isVisibleTo(form)) {
            for (const char16_t* icon : { u"timer", u"chat" }) {
                if (shown->pixmap().toImage() == iconPixmap(QStringView(icon), primary, 18).toImage())
                    sectionMarks.append(QString::fromUtf16(icon));
            }
        }
    }
    EXPECT_EQ(sectionMarks, (QStringList { "timer", "chat" }));
    settleLayouts();
    grabToPng(form, QStringLiteral("reminder_rule_form_marks"));
}

// Opens a stored rule whose fields contradict each other, a link together with replies, and
// follows what the form makes of it: the two switches are disabled and the body carries the
// resolved values. The save is refused so that the open form can be checked afterwards.
TEST_F(RemindersTest, ALinkRuleNeverAsksForRepliesAndAFailedSaveKeepsTheForm)
{
    auto* screen = openRules();
    const QJsonObject linkRule { { "id", 6304 }, { "include_confirmation_link", true }, { "requires_response", true },
        { "type", "confirmation" }, { "message", "Confirme: {link_confirmacao}" },
        { "whatsapp_instance_id", "sumiu" } };
    // The form is opened through the screen with a rule that is not on the list, which allows a
    // combination of fields that no demo card offers.
    screen->openForm(linkRule);
    ReminderRuleFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<ReminderRuleFormDialog>()) != nullptr; }));
    EXPECT_FALSE(form->findChild<AppSwitch*>(QStringLiteral("reminder-smart-response"))->isEnabled());
    EXPECT_FALSE(form->findChild<AppSwitch*>(QStringLiteral("reminder-changes-status"))->isEnabled());
    // The instance list answers: the stored id is not among them, so the default number is written.
    ASSERT_TRUE(waitUntil([form] { return !form->draft().whatsappInstanceId.has_value(); }));

    // The refusal is set up before "Salvar" is clicked, because the answer is chosen when the
    // request reaches the service. The form must survive a 500 so that what was typed is not lost.
    service().replace("PUT", "/v1/agenda/reminder-rules/6304", FakeAnswer::json(QJsonObject(), 500));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Não foi possível salvar a regra. Tente novamente.")); }));
    EXPECT_TRUE(form->isVisible());
    const QJsonObject body = lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6304"))->json().toObject();
    // The link wins over the stored requires_response of true: the rule leaves with false and its
    // type changes from "confirmation" to "reminder".
    EXPECT_FALSE(body.value(u"requires_response").toBool());
    EXPECT_EQ(body.value(u"type").toString(), QStringLiteral("reminder"));
    // isNull() is true only for a JSON null: a missing key would give an undefined value and fail.
    // The body therefore has to state the default number explicitly and not just leave the field
    // out.
    EXPECT_TRUE(body.value(u"whatsapp_instance_id").isNull());
}

// The rule goes out as it stood at "Salvar": what is typed or switched while it travels would be closed
// away unsent, so the form takes nothing until the service answered.
TEST_F(RemindersTest, TheRuleFormTakesNoEditsWhileItIsSaving)
{
    using namespace std::chrono_literals;
    auto* form = new ReminderRuleFormDialog(&window(),
        QJsonObject { { "id", 6302 }, { "name", "Lembrete" }, { "trigger_unit", "days" }, { "message", "Oi" } });
    form->show();
    // The answer is held for three seconds, long enough for the typing and the checks below to
    // happen while the save is still travelling.
    service().injectFault("PUT", "/v1/agenda/reminder-rules/6302", { FakeFault::Kind::late, 3000ms });
    // An untouched rule sends nothing: a changed title makes the save travel.
    auto* name = form->findChild<QPlainTextEdit*>(QStringLiteral("reminder-name"));
    name->clear();
    type(name, QStringLiteral("Lembrete da véspera"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    // Waiting for the recorded PUT marks the moment from which edits must be refused. Typing right
    // after the click could still come before the request was built.
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302")).has_value(); }));

    // Keys are sent to both text fields, but the expectations read the draft: what counts is that
    // the values to be saved did not move, whichever way the fields refuse the input.
    type(name, QStringLiteral(" novo"));
    type(form->findChild<QPlainTextEdit*>(QStringLiteral("reminder-message")), QStringLiteral(" tudo bem?"));
    EXPECT_EQ(form->draft().name.toStdString(), "Lembrete da véspera");
    EXPECT_EQ(form->draft().message.toStdString(), "Oi");
    // Typing covers the text fields; these four are operated with the mouse, so the test checks
    // that they are disabled. The key in the message tells which control stayed open.
    for (const char* key : { "reminder-changes-status", "reminder-one-per-day", "reminder-advance-settings",
             "reminder-professionals-button" }) {
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(key));
        ASSERT_TRUE(control) << key;
        EXPECT_FALSE(control->isEnabled()) << key;
    }

    // After the late answer the form may be destroyed, only hidden, or still open with a notice.
    // The wait accepts each of these outcomes, and deleting through the QPointer is harmless when
    // the dialog is already gone, because deleting null does nothing.
    QPointer<ReminderRuleFormDialog> alive(form);
    EXPECT_TRUE(waitUntil([this, alive] { return alive.isNull() || !alive->isVisible() || !notices().isEmpty(); }));
    delete alive.data();
}

// The counterpart of the link rule's test: there the list of numbers was read without the stored
// id and the draft fell back to the default; here the list cannot be read at all, so nothing shows
// that the number is gone and it has to stay.
TEST_F(RemindersTest, AFailedInstancesLoadKeepsTheStoredNumber)
{
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject(), 500));
    auto* form
        = new ReminderRuleFormDialog(&window(), QJsonObject { { "id", 6302 }, { "whatsapp_instance_id", "w1" } });
    form->show();
    auto* instance = form->findChild<AppSelectField*>(QStringLiteral("reminder-instance"));
    // The draft is read only after the select offers something. value_or then turns an id that was
    // dropped into an empty text, so the comparison fails instead of an empty optional being read.
    ASSERT_TRUE(waitUntil([instance] { return !instance->options().isEmpty(); }));
    EXPECT_EQ(form->draft().whatsappInstanceId.value_or(QString()), QStringLiteral("w1"));
    delete form;
}

// Walks through the recipient modes and the link with one form for each and then follows a single
// form through the settings for one message a day. The first part only looks at what is shown; the
// second also saves.
TEST_F(RemindersTest, TheFormsLinesFollowWhoReceivesAndTheLink)
{
    // One row holds the stored rule and what the form must show for it. A null changesNote means
    // that no note is expected and that the switch for changing the status is hidden instead.
    const struct
    {
        const char* name;
        QJsonObject rule;
        const char* responseTitle;
        bool groupNote;
        bool instanceEnabled;
        const char* changesNote;
    } cases[] = {
        { "individual", { { "recipient_mode", "individual" } }, "Comportamento da Resposta", false, true,
            "Sim deixa confirmado. Não cancela e libera o horário." },
        // Group messages read no reply: no status switch.
        { "group", { { "recipient_mode", "patient_group" } }, "Respostas no grupo", true, false, nullptr },
        { "group or own", { { "recipient_mode", "patient_group_or_individual" } }, "Comportamento da Resposta", true,
            true, nullptr },
        { "link", { { "include_confirmation_link", true } }, "Resposta pelo link", false, true,
            "Confirmar ou cancelar pelo link sempre atualiza o agendamento." },
    };
    for (const auto& c : cases) {
        // Each form is built from the row's few fields only; what the rule does not give is left
        // to the form's defaults. It is deleted at the end of the round so that two forms never
        // stand over the window together.
        auto* form = new ReminderRuleFormDialog(&window(), c.rule);
        form->show();
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("reminderResponseTitle"))->text(),
            QString::fromUtf8(c.responseTitle))
            << c.name;
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("reminderGroupNote"))->isVisibleTo(form), c.groupNote)
            << c.name;
        // Only the pure group mode disables the choice of the number. The mode that falls back to
        // the patient's own chat keeps it enabled, although it shows the same note about groups.
        EXPECT_EQ(form->findChild<AppSelectField*>(QStringLiteral("reminder-instance"))->isEnabled(), c.instanceEnabled)
            << c.name;
        if (c.changesNote)
            EXPECT_TRUE(shows(form, QString::fromUtf8(c.changesNote))) << c.name;
        else
            EXPECT_FALSE(form->findChild<AppSwitch*>(QStringLiteral("reminder-changes-status"))->isVisibleTo(form));
        delete form;
    }

    // The merge switch is offered for one message a day with smart replies, and travels only then.
    auto* form = new ReminderRuleFormDialog(&window(),
        QJsonObject { { "id", 6302 }, { "message", "Oi" }, { "requires_response", true }, { "one_per_day", false } });
    // Starts with replies on and one message a day off, so a single condition is missing for the
    // merge switch; turning it on below must be enough to bring the switch up.
    form->show();
    auto* merge = form->findChild<AppSwitch*>(QStringLiteral("reminder-merge-day-messages"));
    ASSERT_TRUE(merge);
    EXPECT_FALSE(merge->isVisibleTo(form));
    form->findChild<AppSwitch*>(QStringLiteral("reminder-one-per-day"))->click();
    ASSERT_TRUE(merge->isVisibleTo(form));
    merge->click();
    auto* time = form->findChild<QLineEdit*>(QStringLiteral("reminder-send-time"));
    EXPECT_TRUE(shows(form, QStringLiteral("Vazio: sai na hora da consulta")));
    // The hint under the time depends on the field: while it is empty each message leaves at the
    // hour of the appointment, and with 08:00 typed all of the day's messages leave at that time.
    retype(time, QStringLiteral("08:00"));
    EXPECT_TRUE(shows(form, QStringLiteral("Todas do dia saem nesse horário")));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302")).has_value(); }));
    const QJsonObject body = lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302"))->json().toObject();
    // The merge switch's value has to travel together with one_per_day, since it is offered only
    // while that is on.
    EXPECT_TRUE(body.value(u"merge_day_messages").toBool());
    EXPECT_TRUE(body.value(u"one_per_day").toBool());
    QPointer<ReminderRuleFormDialog> alive(form);
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
    delete alive.data();
}

// Covers two slow actions on one list, a switch and a deletion, each pressed twice. The answers
// are delayed by 3.5 seconds so that the second press falls while the first request is still on
// its way.
TEST_F(RemindersTest, TogglingAndDeletingARuleReloads)
{
    using namespace std::chrono_literals;
    service().replace("PUT", "/v1/agenda/reminder-rules/6303",
        FakeAnswer::json(QJsonObject { { "id", 6303 }, { "is_active", true } }).after(3500ms));
    auto* screen = openRules();
    const auto toggles = screen->findChildren<AppSwitch*>(QStringLiteral("reminderRuleActive"));
    ASSERT_EQ(toggles.size(), 4);
    // The number of reads is taken before the clicks, so the wait below is satisfied only by a
    // read that came after them and not by the one that opened the page.
    const std::size_t reads = service().requestsTo("GET", QStringLiteral("/v1/agenda/reminder-rules")).size();
    // A second click before the answer sends nothing more: the switch still shows the stored value.
    const QPointer<AppSwitch> switched(toggles.at(2));
    // Index 2 is the third card, rule 6303, which is switched off in the demo data. Both clicks
    // come before the event loop can deliver an answer, and the switch must go on showing the
    // stored value until then.
    toggles.at(2)->click();
    toggles.at(2)->click();
    EXPECT_FALSE(toggles.at(2)->isChecked());
    ASSERT_TRUE(waitUntil([this, reads] {
        return service().requestsTo("GET", QStringLiteral("/v1/agenda/reminder-rules")).size() > reads;
    })) << "the answer reloads the rules";
    EXPECT_EQ(service().requestsTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6303")).size(), 1u);
    // The whole object is compared, so a switch sends is_active alone; sending the complete rule
    // along would fail here.
    EXPECT_EQ(lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6303"))->json().toObject(),
        (QJsonObject { { "is_active", true } }));

    // "Excluir" pressed again while the deletion travels asks nothing and sends nothing more. The cards are
    // drawn again by the switch's reload first.
    ASSERT_TRUE(waitUntil([switched] { return switched.isNull(); }));
    service().injectFault("DELETE", "/v1/agenda/reminder-rules/{id}", { FakeFault::Kind::late, 3500ms });
    AppIconButton* removeFirst = iconAction(screen, QStringLiteral("Excluir"));
    ASSERT_TRUE(removeFirst);
    const QString path = QStringLiteral("/v1/agenda/reminder-rules/6301");
    // The confirmation's answer is queued before the click, because the question is put as soon as
    // the button is pressed.
    answers().answerNext(confirmDialogKey, true);
    removeFirst->click();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", path).empty(); }));
    // A second answer is queued that must not be used: the later check that it is still pending
    // proves that the second press did not even ask. Without it an unexpected question would have
    // had no answer to take.
    answers().answerNext(confirmDialogKey, true);
    // The button is looked up again rather than reused, since the card may have been drawn anew
    // while the deletion travels.
    ASSERT_TRUE(waitUntil([&] { return (removeFirst = iconAction(screen, QStringLiteral("Excluir"))) != nullptr; }));
    removeFirst->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Regra removida.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1u);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked again";
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível remover a regra.")));
    // The page counts three rules only after the list was read again, so this waits for the reload
    // that follows the notice.
    EXPECT_TRUE(waitUntil([screen] { return rulesCount(screen) == QStringLiteral("3 regras"); }));
}

// A rule switched or removed, or a confirmation sent, whose answer was lost may be done: told as unconfirmed,
// never as a failure, and the list read again to show where it stands.
TEST_F(RemindersTest, ActionsWhoseAnswerIsLostAreToldAsUnconfirmedAndTheListIsReadAgain)
{
    // A day with a single unsent reminder. The service gives the same coverage on each read, so
    // the row is still listed after the first send and can be sent again at the end of the test.
    const QJsonObject coverage { { "rules", QJsonObject { { "simple_active", 1 } } },
        { "summary", QJsonObject { { "total", 1 }, { "sent", 0 }, { "missing", 1 } } },
        { "appointments",
            QJsonArray {
                QJsonObject { { "appointment_id", "4711" }, { "status", "missing" }, { "patient_name", "Ana" } } } } };
    service().replace("GET", "/v1/agenda/reminder-coverage", FakeAnswer::json(coverage));
    service().replace(
        "POST", "/v1/appointments/{id}/send-confirmation", FakeAnswer::json(QJsonObject { { "status", "sent" } }));
    // Declared outside the table because the last case creates the view and the steps after the
    // loop use it again. That case captures it by reference, so it must stay declared before the
    // table.
    ReminderCoverageView* view = nullptr;
    // One row per action: the request whose answer is lost, the list that has to be read again,
    // the wording that would tell a failure, and the action itself. A new action with the same
    // rule needs only another row.
    const struct
    {
        const char* name;
        QByteArray method;
        QString path;
        QString list;
        QString refusal;
        std::function<void()> act;
    } cases[] = {
        { "switch a rule", "PUT", "/v1/agenda/reminder-rules/6303", "/v1/agenda/reminder-rules",
            "Não foi possível atualizar o status",
            [this] {
                auto* screen = openRules();
                screen->findChildren<AppSwitch*>(QStringLiteral("reminderRuleActive")).at(2)->click();
            } },
        { "remove a rule", "DELETE", "/v1/agenda/reminder-rules/6302", "/v1/agenda/reminder-rules",
            "Não foi possível remover a regra",
            [this] {
                auto* screen = openRules();
                answers().answerNext(confirmDialogKey, true);
                screen->remove(QJsonObject { { "id", 6302 } });
            } },
        { "send a confirmation", "POST", "/v1/appointments/4711/send-confirmation", "/v1/agenda/reminder-coverage",
            "Não foi possível enviar a confirmação",
            [this, &view] {
                view = show(new ReminderCoverageView(
                    [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(),
                    std::nullopt));
                ASSERT_TRUE(waitUntil([view] { return shows(view, QStringLiteral("Ana")); }));
                view->send(QJsonObject { { "appointment_id", "4711" } });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notices of the previous round are dismissed first. All rounds expect the same
        // "unconfirmed" text, so one left standing would satisfy the next wait before anything
        // happened.
        AppNoticeHost& host = AppNoticeHost::of(*AppOverlay::rootOf(&window()));
        for (const AppNoticeHost::Notice& shown : host.notices())
            host.dismiss(shown.id);
        ASSERT_TRUE(waitUntil([this] { return notices().isEmpty(); }));
        // The service does the work and then loses the answer, the case in which the application
        // cannot know the outcome. The fault is in place before the action runs, since the request
        // may leave at once.
        service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork });
        c.act();
        // The reads are counted after the action and not before it: the action opens the screen or
        // the view, which already reads the list. Counted earlier, that opening read would pass
        // for the reload expected below.
        const std::size_t reads = service().requestsTo("GET", c.list).size();
        ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(" | ").toStdString();
        // filter() keeps notices that contain the wording anywhere, so the failure is caught with
        // or without the rest of its sentence.
        EXPECT_TRUE(notices().filter(c.refusal).isEmpty());
        EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", c.list).size() > reads; }))
            << "the list is read again";
    }

    // The confirmation sent again is the same message: it goes under the first key.
    ASSERT_TRUE(view);
    // The reload must have drawn the row again before the second send; the send itself is called
    // on the view, with the same appointment as the first.
    ASSERT_TRUE(waitUntil([view] { return shows(view, QStringLiteral("Ana")); }));
    view->send(QJsonObject { { "appointment_id", "4711" } });
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Confirmação enviada pelo WhatsApp.")); }));
    const QList<QByteArray> keys
        = idempotencyKeys(service().requestsTo("POST", QStringLiteral("/v1/appointments/4711/send-confirmation")));
    // Two POSTs are expected, the lost one and the repeated one. The first key is checked for
    // content as well, because two requests without a key would compare as equal.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
}

// A rule whose save lost its answer may be stored: pressed again it goes under the same key, and a form
// left after such an answer has the list read again without telling the rule saved.
TEST_F(RemindersTest, ARuleSaveWhoseAnswerIsLostKeepsItsKeyAndTheListIsReadAgain)
{
    auto* screen = openRules();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova mensagem")));
    ReminderRuleFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<ReminderRuleFormDialog>()) != nullptr; }));
    const QString path = QStringLiteral("/v1/agenda/reminder-rules");
    // The fault applies to two requests: both presses of "Criar" must lose their answer for the
    // form to be left without ever learning that the rule was stored.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Criar"), "POST", path));

    // Counted after both presses and before "Cancelar", so only a read caused by closing the form
    // can raise it.
    const std::size_t reads = service().requestsTo("GET", path).size();
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > reads; }))
        << "the list is read again";
    // The rule was posted twice and must be listed once: four demo rules plus one make 5, while a
    // key that changed between the presses would have left 6.
    EXPECT_TRUE(waitUntil([screen] { return rulesCount(screen) == QStringLiteral("5 regras"); })) << "stored once";
    EXPECT_FALSE(notices().contains(QStringLiteral("Regra criada.")));
}

// "Relatório de envios" reads tomorrow first and opens filled; a failed read leaves the day to the report.
TEST_F(RemindersTest, TheSendingReportOpensWithTomorrowAlreadyRead)
{
    const QJsonObject coverage { { "rules", QJsonObject { { "simple_active", 1 } } },
        { "summary", QJsonObject { { "total", 1 }, { "sent", 1 }, { "missing", 0 } } },
        { "appointments",
            QJsonArray {
                QJsonObject { { "appointment_id", "1" }, { "status", "sent" }, { "patient_name", "Ana" } } } } };
    // Each row pairs the outcome of the first read with the reads expected in all. When it
    // succeeds its result fills the report, 1 read; when it fails the report reads the day itself,
    // 2 reads.
    const struct
    {
        bool preloadFails;
        size_t reads;
    } cases[] = { { false, 1 }, { true, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preloadFails);
        // The counter is shared because the service keeps the handler after this round's variables
        // are gone, and a handler called through a const lambda could not change a captured
        // number.
        const auto calls = std::make_shared<int>(0);
        service().replace(
            "GET", "/v1/agenda/reminder-coverage", [calls, coverage, fails = c.preloadFails](const RecordedRequest&) {
                // The counter goes up on each call, before the condition is decided, so only the
                // first read of the round can fail; the second gets the coverage in both cases.
                return ++*calls == 1 && fails ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                                              : FakeAnswer::json(coverage);
            });
        auto* screen = openRules();
        // Forgets the reads of the previous round, so the number compared with the table counts
        // from the click onwards.
        service().clearRequests();
        // A second click while tomorrow is read opens no second report.
        ASSERT_TRUE(click(screen, QStringLiteral("Relatório de envios")));
        ASSERT_TRUE(click(screen, QStringLiteral("Relatório de envios")));
        QDialog* report = nullptr;
        // Any visible dialog could be found here, so the object name is part of the condition and
        // a wrong one keeps the wait going.
        ASSERT_TRUE(waitUntil([&report] {
            report = visibleDialog<QDialog>();
            return report && report->objectName() == QStringLiteral("reminderCoverageDialog");
        }));
        EXPECT_TRUE(
            waitUntil([report] { return shows(report, QStringLiteral("Todas as 1 consulta recebeu o lembrete")); }));
        const auto reads = service().requestsTo("GET", QStringLiteral("/v1/agenda/reminder-coverage"));
        EXPECT_EQ(reads.size(), c.reads);
        // Checks the day on each read and not just the last: the repeated read after a failure
        // must also ask for tomorrow and not fall back to today.
        for (const RecordedRequest& read : reads)
            EXPECT_EQ(read.queryValue(QStringLiteral("date")), today().addDays(1).toString(Qt::ISODate));
        int reports = 0;
        // Looks through the widgets of the whole application, since two reports opened by the two
        // clicks need not share a parent. visibleDialog alone hands back one dialog and would not
        // reveal a second.
        for (QWidget* shown : QApplication::allWidgets())
            reports += shown->isVisible() && shown->objectName() == QStringLiteral("reminderCoverageDialog");
        EXPECT_EQ(reports, 1);
        // The report has to be gone before the next round, or it would be counted as a second one
        // there.
        closeAndRelease(report);
    }
}

// The banner and the credit line's switch belong to the list of rules: without rules only the empty state shows.
TEST_F(RemindersTest, AnEmptyRuleListShowsOnlyTheEmptyState)
{
    // The handler reads this shared array each time it is asked, so appending a rule below changes
    // the next answer without replacing the handler.
    const auto rules = std::make_shared<QJsonArray>();
    service().replace("GET", "/v1/agenda/reminder-rules", [rules](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "rules", *rules } });
    });
    // openRules() would wait for a demo rule that this service never sends, so the screen is
    // opened directly and the wait is for the empty state.
    auto* screen = show(new AppointmentRemindersScreen(false));
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Nenhuma regra configurada")); }));
    EXPECT_EQ(rulesCount(screen), QStringLiteral("0 regras"));
    EXPECT_FALSE(shows(screen,
        QStringLiteral("Configure mensagens automáticas para seus agendamentos. Você pode "
                       "definir quais mensagens solicitam confirmação do paciente.")));
    // The switch exists from the start and is only hidden. The pointer therefore stays usable, and
    // the same widget must show once a rule arrives.
    auto* credit = screen->findChild<PoweredBySwitch*>();
    ASSERT_TRUE(credit);
    EXPECT_FALSE(credit->isVisible());
    rules->append(QJsonObject { { "id", 1 }, { "name", "Lembrete de volta" } });
    refresh(screen);
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Lembrete de volta")); }));
    EXPECT_TRUE(credit->isVisible());
    // The count has a singular of its own: "0 regras" above, "1 regra" here.
    EXPECT_EQ(rulesCount(screen), QStringLiteral("1 regra"));

    // Over rules too, a setting not read yet takes no room (an empty box would still get the list's spacing).
    service().replace("GET", "/v1/settings/organization", FakeAnswer::hanging());
    auto* unread = show(new AppointmentRemindersScreen(false));
    ASSERT_TRUE(waitUntil([unread] { return shows(unread, QStringLiteral("Lembrete de volta")); }));
    EXPECT_FALSE(unread->findChild<PoweredBySwitch*>()->isVisible());
}

// A reload that fails over the rules shown replaces them with the error state, whose retry lists them again.
TEST_F(RemindersTest, AFailedReloadOverTheRulesSaysSo)
{
    auto* screen = openRules();
    auto* page = screen->findChild<PageScaffold*>();
    ASSERT_TRUE(page);
    // A shared flag lets the test turn the same handler from refusing to answering, so the retry
    // differs from the failed reload only in what the service says.
    const auto failing = std::make_shared<bool>(true);
    const QJsonObject one { { "rules",
        QJsonArray { QJsonObject { { "id", 1 }, { "name", "Lembrete de volta" }, { "type", "reminder" } } } } };
    // Replaced only after the demo rules are on the page, because the case needs a list that
    // loaded once and then fails to load again.
    service().replace("GET", "/v1/agenda/reminder-rules", [failing, one](const RecordedRequest&) {
        return *failing ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500) : FakeAnswer::json(one);
    });
    refresh(screen);
    // The state is read from the scaffold and not from the text, so the wait ends when the page
    // has really changed to the error and the checks below do not run too early.
    ASSERT_TRUE(waitUntil([page] { return page->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar. Tente novamente.")));
    EXPECT_FALSE(shows(screen, QStringLiteral("Confirmação 1 dia antes"))) << "the stale rules are not shown";
    *failing = false;
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    EXPECT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Lembrete de volta")); }));
    // After the retry the page must be back in its data state; the rule's name alone would not
    // show that the error state has been left.
    EXPECT_EQ(page->status(), PageStatus::data);
}

// "Gerenciar WhatsApp" of the number select opens the WhatsApp settings over the form and reads the numbers
// again once they close; the choice made stays.
TEST_F(RemindersTest, TheRuleFormManagesWhatsAppAndReadsTheNumbersAgain)
{
    auto* form = new ReminderRuleFormDialog(&window(), std::nullopt);
    form->show();
    auto* numbers = findNamed<AppSelectField>(form, QStringLiteral("reminder-instance"));
    ASSERT_TRUE(numbers);
    // More than one option is awaited because the choice below takes the one at index 1; until the
    // numbers have been read that index may not exist.
    ASSERT_TRUE(waitUntil([numbers] { return numbers->options().size() > 1; }));
    ASSERT_TRUE(chooseOption(numbers, numbers->options().at(1).label));
    // The value is kept as the select gives it and compared after the reload, so the test does not
    // depend on which number is chosen.
    const QVariant chosen = numbers->value();
    const std::size_t reads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    // The settings dialog is answered from the queue, so it counts as closed at once. The answer
    // must be queued before the entry is clicked.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    auto* entry = openManageEntry(numbers);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar WhatsApp");
    EXPECT_TRUE(entry->isEnabled());
    entry->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() > reads; }));
    EXPECT_EQ(numbers->value(), chosen);
    delete form;
}

// The numbers read when the form opened may answer after those read once the WhatsApp settings closed:
// the older list never replaces the newer one.
TEST_F(RemindersTest, AnOlderReadingOfTheNumbersNeverReplacesANewerOne)
{
    using namespace std::chrono_literals;
    // Two lists that differ by one number, "Número novo", whose presence tells which of them the
    // select shows at any moment.
    const QJsonObject old { { "instances", QJsonArray { QJsonObject { { "id", "w1" }, { "name", "Recepção" } } } } };
    const QJsonObject newer { { "instances",
        QJsonArray { QJsonObject { { "id", "w1" }, { "name", "Recepção" } },
            QJsonObject { { "id", "w9" }, { "name", "Número novo" } } } } };
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(old).after(3000ms));
    auto* form = new ReminderRuleFormDialog(&window(), std::nullopt);
    form->show();
    auto* numbers = findNamed<AppSelectField>(form, QStringLiteral("reminder-instance"));
    ASSERT_TRUE(numbers);
    // The first request must have reached the service before the answer is replaced; otherwise the
    // opening read would already get the newer list and there would be no late answer to test.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() == 1; }));
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(newer));
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    auto* entry = openManageEntry(numbers);
    ASSERT_TRUE(entry);
    entry->click();
    // Copies the options on each call and searches by label, so both waits below look at the
    // select's current state.
    const auto offers = [numbers](const QString& label) {
        const auto options = numbers->options();
        return std::any_of(options.begin(), options.end(), [&label](const auto& o) { return o.label == label; });
    };
    ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Número novo")); }));
    // Past the older answer's arrival, the newer list still stands.
    EXPECT_FALSE(waitUntil([&] { return !offers(QStringLiteral("Número novo")); }, 1500ms));
    delete form;
}

// "Horário" is the kit's time field: digits typed come out as HH:MM, a stored "8:05" shows as a time, and the
// basics share rows by the form's own width.
TEST_F(RemindersTest, TheRuleFormsTimeIsMaskedAndItsBasicsFollowTheFormsWidth)
{
    // The stored time has no leading zero on purpose: it must be shown as 08:05 and not be
    // rejected or left blank.
    auto* form = new ReminderRuleFormDialog(&window(),
        QJsonObject { { "id", 6302 }, { "trigger_unit", "days" }, { "trigger_value", 1 }, { "send_at_time", "8:05" } });
    form->show();
    auto* time = form->findChild<QLineEdit*>(QStringLiteral("reminder-send-time"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), QStringLiteral("08:05")) << "a stored time without its leading zero";
    time->clear();
    // Four digits are typed without a colon, one key at a time, so the mask has to insert it: 0930
    // becomes 09:30, and the draft holds the same text as the field.
    QTest::keyClicks(time, QStringLiteral("0930"));
    EXPECT_EQ(time->text(), QStringLiteral("09:30"));
    EXPECT_EQ(form->draft().sendAtTime, QStringLiteral("09:30"));

    auto* basics = form->findChild<ReminderRuleBasics*>();
    ASSERT_TRUE(basics);
    const struct
    {
        int width;
        ReminderRuleBasics::Arrangement arrangement;
    } widths[] = { { 1000, ReminderRuleBasics::Arrangement::oneRow }, { 700, ReminderRuleBasics::Arrangement::twoRows },
        { 480, ReminderRuleBasics::Arrangement::stacked } };
    for (const auto& width : widths) {
        SCOPED_TRACE(width.width);
        // The section is resized on its own, which makes the result depend on its own width and
        // not on the window's: 1000 px gives one row, 700 two rows and 480 everything stacked.
        basics->resize(width.width, basics->height());
        EXPECT_EQ(basics->arrangement(), width.arrangement);
    }
    delete form;
}

// The agenda's report buttons lead to the report; the coverage chip opens it on "Envios".
// The vertical axis starts at 0 and ends 15 % over the largest value (at 1 when all are 0), its labels at whole
// values only.
// Legends paint their swatches: 12 × 3 pills in the line's colour (red for the average), 10 px dots beside the
// donut's rows; the donut's slices run 52 px deep around a hole of 44 px radius.
TEST_F(RemindersTest, TheChartsLegendsAndDonutKeepTheirShapes)
{
    AgendaChartLines data;
    data.labels = { "01/03", "02/03" };
    data.lines.append({ QStringLiteral("Agendamentos"), { 2.0, 4.0 } });
    data.lines.append({ QStringLiteral("Média do período"), { 3.0, 3.0 } });
    // The chart is made without a parent, so nothing in Qt owns it; the unique_ptr deletes it with
    // its children at the end of the test.
    std::unique_ptr<QWidget> line(makeAgendaLineChart(data, QStringLiteral("Média do período"), nullptr));
    const QList<QLabel*> pills = line->findChildren<QLabel*>(QStringLiteral("agendaLegendSwatch"));
    ASSERT_EQ(pills.size(), 2);
    // The expected colours come from the same function the application offers for its lines, given
    // the series in the order of the legend, so a swatch at an index must match the colour at that
    // index.
    const QList<QColor> colors
        = agendaLineColors({ QStringLiteral("Agendamentos"), QStringLiteral("Média do período") }, "Média do período");
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(pills.at(index)->size(), QSize(12, 3));
        const QImage swatch = pills.at(index)->pixmap().toImage();
        // The middle pixel is read because the corners of a pill are rounded and partly
        // transparent. Halving the picture's own size keeps it in the middle on screens with a
        // higher pixel ratio.
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2).rgb(), colors.at(index).rgb());
    }
    EXPECT_EQ(colors.at(1), appColors().danger);

    std::unique_ptr<QWidget> donut(
        makeAgendaPieChart({ { 1, QStringLiteral("Confirmados") }, { 2, QStringLiteral("Pendentes") } }, "no total",
            "Sem dados", nullptr));
    const QList<QLabel*> dots = donut->findChildren<QLabel*>(QStringLiteral("agendaLegendSwatch"));
    ASSERT_EQ(dots.size(), 2);
    for (QLabel* dot : dots)
        EXPECT_EQ(dot->size(), QSize(10, 10));
    auto* view = donut->findChild<QChartView*>();
    ASSERT_TRUE(view);
    // value(0) gives null when the chart has no series and qobject_cast gives null for another
    // kind, so one assertion covers both.
    auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
    ASSERT_TRUE(pie);
    // Qt gives pie sizes as fractions of the plot's side, here 200 px: a size of 0.96 is a
    // diameter of 192 px and a radius of 96. The hole's 0.44 gives 44, and the ring between them
    // is 96 − 44 = 52 px deep.
    EXPECT_NEAR(pie->pieSize() * 200 / 2, 96, 0.5) << "outer radius";
    EXPECT_NEAR(pie->holeSize() * 200 / 2, 44, 0.5) << "hole radius";
    donut->resize(480, 220);
    grabToPng(donut.get(), QStringLiteral("agenda_donut_legend"));
}

// Seven colours, none pale against the card; the average line is red and the others take the next colour, again
// from the first after the seventh; a donut's eighth slice takes the first colour again. A chart with nothing to
// draw says so in small muted type.
TEST_F(RemindersTest, TheChartsPaletteHasSevenStrongColours)
{
    const QList<QColor> palette = agendaSeriesColors();
    QStringList hex;
    for (const QColor& color : palette)
        hex.append(color.name(QColor::HexRgb).toUpper());
    // Gold and secondary have the same hex value, so the second and the sixth colour look alike
    // although the list has seven places. Positions matter more than distinct values in the checks
    // below.
    EXPECT_EQ(hex, (QStringList { "#4A6759", "#B8884D", "#5A7A9B", "#5A8B6C", "#5A7969", "#B8884D", "#6F7873" }))
        << "primary, gold, slate blue, green, tertiary, secondary, muted ink";

    QStringList names;
    for (int i = 0; i < 8; ++i)
        names.append(QStringLiteral("Série %1").arg(i));
    // The average is put among eight ordinary series to make nine names. Series 0 to 2 take
    // colours 0 to 2, the average at index 3 is red, and the series after it continue with colour
    // 3, so index 8 is the eighth series and wraps round to colour 0.
    names.insert(3, QStringLiteral("Média"));
    const QList<QColor> lines = agendaLineColors(names, QStringLiteral("Média"));
    EXPECT_EQ(lines.at(3), appColors().danger);
    EXPECT_EQ(lines.at(4), palette.at(3)) << "the average takes no palette colour";
    EXPECT_EQ(lines.at(8), palette.at(0)) << "the eighth series starts again";

    // Eight equal slices are one more than the palette has colours: the last, at index 7, starts
    // again with colour 0.
    QList<AgendaChartEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.append({ 1, QStringLiteral("Fatia %1").arg(i) });
    std::unique_ptr<QWidget> donut(makeAgendaPieChart(entries, "no total", "Sem dados", nullptr));
    const QList<QLabel*> dots = donut->findChildren<QLabel*>(QStringLiteral("agendaLegendSwatch"));
    ASSERT_EQ(dots.size(), 8);
    // Returns the colour at the middle of a legend dot, which stands for its slice; the edge of
    // the round dot would give blended or transparent pixels.
    const auto dotColor = [&dots](int index) {
        const QImage dot = dots.at(index)->pixmap().toImage();
        return dot.pixelColor(dot.width() / 2, dot.height() / 2).rgb();
    };
    EXPECT_EQ(dotColor(4), palette.at(4).rgb());
    EXPECT_EQ(dotColor(7), palette.at(0).rgb());

    AgendaChartLines nothing;
    nothing.labels = { "01/03", "02/03" };
    // The days have labels but no values, which differs from zeros: a series of zeros is still
    // drawn, as the axis test does with a largest value of 0.
    nothing.lines.append({ QStringLiteral("Agendamentos"), { std::nullopt, std::nullopt } });
    std::unique_ptr<QWidget> empty(makeAgendaLineChart(nothing, QString(), nullptr));
    // The function returns the text itself in place of a chart, so the cast gives null when a
    // chart was made after all.
    auto* text = qobject_cast<QLabel*>(empty.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), u"Sem dados no período escolhido.");
    EXPECT_EQ(text->property("textRole").toString(), u"caption");
}

// Builds one chart for each largest value and reads the axis from Qt's own objects. The values are
// chosen for the three cases: nothing but zeros, a round number and one whose top has two
// decimals.
TEST_F(RemindersTest, TheLineChartsAxisEndsOverItsLargestValue)
{
    // The top is the largest value × 1.15: 10 gives 11.5 and 3 gives 3.45. For 0 the product would
    // be 0 and the axis would have no extent, so 1 is used.
    const struct
    {
        double largest;
        double top;
    } cases[] = { { 0, 1 }, { 10, 11.5 }, { 3, 3.45 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        AgendaChartLines data;
        data.labels = { "01/03", "02/03" };
        data.lines.append({ QStringLiteral("Agendamentos"), { 0.0, c.largest } });
        std::unique_ptr<QWidget> chart(makeAgendaLineChart(data, QString(), nullptr));
        auto* view = chart->findChild<QChartView*>();
        ASSERT_TRUE(view);
        auto* axis = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
        ASSERT_TRUE(axis);
        EXPECT_DOUBLE_EQ(axis->min(), 0);
        // The product of a decimal factor is rarely exact in binary, hence the tolerance; the
        // lower end is a plain 0 and is compared closely.
        EXPECT_NEAR(axis->max(), c.top, 1e-9);
        // With dynamic ticks Qt places them from the anchor in steps of the interval and does not
        // divide the range evenly. Anchored at 0 with a whole interval, the labels fall on whole
        // numbers even though the axis ends at 11.5.
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
        EXPECT_DOUBLE_EQ(axis->tickAnchor(), 0);
        EXPECT_GE(axis->tickInterval(), 1);
        // A number equal to its own floor is whole; together with the lower bound of 1 this
        // excludes steps such as 0.5 on a chart with small values.
        EXPECT_DOUBLE_EQ(axis->tickInterval(), std::floor(axis->tickInterval()));
        if (c.largest == 10) {
            chart->resize(480, 240);
            grabToPng(chart.get(), QStringLiteral("agenda_line_chart_axis"));
        }
    }
}

// Creates the agenda the way the application does, from the route table and the screen registry,
// so a missing registration fails here too. The report is then opened twice, by the header's
// button and by the signal, to see both tabs.
TEST_F(RemindersTest, TheAgendaOpensTheReportOnTheAskedTab)
{
    ScreenRegistry registry;
    registerFeatureScreens(registry);
    RouteState state;
    state.location = RouteLocation::parse(QStringLiteral("/agenda"));
    const auto match = matchRoute(appRouteTable(), QStringLiteral("/agenda"));
    ASSERT_TRUE(match);
    // Navigation goes nowhere: the test looks at the dialog, and a click that led to another route
    // would need a router around the screen.
    const NavigateTo go = [](const QString&) {};
    // The registry hands out a pointer to the function that builds the screen; it gets the matched
    // route, the state and the navigation, and a null parent, so show() receives a screen that no
    // one else owns yet.
    QWidget* page = (*registry.find(QStringLiteral("AgendaScreen")))({ *match->route, state, go }, nullptr);
    auto* agenda = show(qobject_cast<AgendaScreen*>(page));
    ASSERT_NE(agenda, nullptr);
    QToolButton* report = agenda->findChild<AgendaHeaderTools*>()->button(QStringLiteral("agenda-report"));
    // The button is clicked only once it is visible, since the header's tools may still be hidden
    // right after the screen is shown.
    ASSERT_TRUE(waitUntil([report] { return report->isVisible(); }));
    report->click();
    auto* dialog = waitReport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentTab(), 0);
    const auto asked = lastTo("GET", QStringLiteral("/v1/agenda/report"));
    ASSERT_TRUE(asked);
    // Both ends belong to the period: from 29 days ago to today makes 30 days.
    EXPECT_EQ(asked->queryValue(QStringLiteral("from")), today().addDays(-29).toString(Qt::ISODate));
    EXPECT_EQ(asked->queryValue(QStringLiteral("to")), today().toString(Qt::ISODate));
    EXPECT_FALSE(asked->query.hasQueryItem(QStringLiteral("group_by")));
    closeAndRelease(dialog);

    // The signal is emitted directly instead of through the widget that raises it; its second
    // argument is the tab, and 1 is the one holding the coverage.
    emit agenda->reportRequested(today(), 1);
    dialog = waitReport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentTab(), 1);
    auto* coverage = dialog->findChild<ReminderCoverageView*>();
    // The day given with the signal has to reach the coverage view, which would otherwise be free
    // to open on a day of its own.
    EXPECT_EQ(coverage->day(), today());
    closeAndRelease(dialog);
}

// Follows one report through its states: the limits of the tab index, the widgets of the first
// tab, a preset period and a cancelled custom one. The steps build on each other, since the custom
// period must keep the range that "Hoje" left.
TEST_F(RemindersTest, PeriodsAndTabsOfTheReport)
{
    // A tab outside the range is brought to the nearest one: −1 becomes 0 and 5 becomes 2, the
    // last of three. Nothing is shown for this, so the dialogs are deleted at once.
    const struct
    {
        int asked;
        int shown;
    } tabs[] = { { -1, 0 }, { 5, 2 } };
    for (const auto& t : tabs) {
        auto* dialog = new AgendaReportDialog(&window(), today(), t.asked);
        EXPECT_EQ(dialog->currentTab(), t.shown);
        delete dialog;
    }
    auto* dialog = new AgendaReportDialog(&window(), today(), 0);
    dialog->show();
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Agendamentos no período")); }));
    // Each indicator wears its mark.
    QStringList marks;
    for (KpiCard* card : dialog->findChildren<KpiCard*>())
        marks.append(card->shownIconName());
    EXPECT_EQ(marks, (QStringList { "event_available", "task_alt", "person_off", "person_add_alt", "hourglass" }));
    // The ranking's activity names keep to one line.
    const auto ranked = dialog->findChildren<QWidget*>(QStringLiteral("agendaRankingLabel"));
    // Without this the loop below would pass for a ranking that drew no names at all.
    ASSERT_FALSE(ranked.isEmpty());
    for (QWidget* name : ranked)
        EXPECT_TRUE(qobject_cast<ElidedLabel*>(name)) << "a wrapped name would push its bar down";
    // The donut's total is drawn from its own markup, not shown as tags.
    QLabel* donutTotal = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (donutTotal = dialog->findChild<QLabel*>(QStringLiteral("agendaDonutTotal"))) != nullptr; }));
    EXPECT_TRUE(rendersMarkup(donutTotal));
    ASSERT_TRUE(click(dialog, QStringLiteral("Hoje")));
    // A report request was already recorded when the dialog opened, so its mere presence proves
    // nothing; the wait compares both ends of the period with today instead.
    ASSERT_TRUE(waitUntil([this] {
        const auto asked = lastTo("GET", QStringLiteral("/v1/agenda/report"));
        return asked && asked->queryValue(QStringLiteral("from")) == today().toString(Qt::ISODate)
            && asked->queryValue(QStringLiteral("to")) == today().toString(Qt::ISODate);
    }));
    // Cancelling the range picker keeps the last range and sends nothing.
    const std::size_t before = service().requestsTo("GET", QStringLiteral("/v1/agenda/report")).size();
    // The picker is answered with nullopt, which is a user closing it without choosing. The count
    // of requests is taken just before, so it also covers anything sent by the change of period
    // itself.
    answers().answerNext(QStringLiteral("date_range"), std::nullopt);
    dialog->setPeriod(AgendaReportPeriod::custom);
    // The chosen period stays on "custom" although no dates were picked, while the range is still
    // the single day set by "Hoje".
    EXPECT_EQ(dialog->period(), AgendaReportPeriod::custom);
    EXPECT_EQ(dialog->range(), (AgendaReportRange { today(), today() }));
    EXPECT_EQ(service().requestsTo("GET", QStringLiteral("/v1/agenda/report")).size(), before);
    grabToPng(dialog, QStringLiteral("agenda_report_1366"));
    delete dialog;
}

// "Chamar" comes only with a call action and a phone, carries the WhatsApp mark and hands over the row and
// its prepared message; without the button the phone closes the line.
TEST_F(RemindersTest, RescheduleRowsCallWithTheWhatsAppMark)
{
    // Two edge cases in the data: two spaces inside the first name, and a phone made only of
    // spaces. The second row has no date or status either.
    const QList<QJsonObject> rows {
        QJsonObject { { "patient_id", "p1" }, { "patient_name", "Ana  Souza" }, { "status", "no_show" },
            { "date", "2026-03-02" }, { "phone", "11987654321" } },
        QJsonObject { { "patient_id", "p2" }, { "patient_name", "Bia" }, { "phone", "   " } },
    };
    std::vector<std::pair<QString, QString>> called;
    // The callback stores only the id and the message, which is enough to show that the right row
    // was handed over together with the text prepared for it.
    auto* view = show(new RescheduleListView(rows, [&called](const QJsonObject& row, const QString& message) {
        called.emplace_back(row.value(u"patient_id").toString(), message);
    }));
    const auto calls = view->findChildren<QPushButton*>(QStringLiteral("rescheduleCall"));
    ASSERT_EQ(calls.size(), 1) << "a phone of spaces is no phone";
    // The sentence counts both rows, also the one that cannot be called: the button depends on the
    // phone, the count does not.
    QLabel* sentence = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("2 pacientes faltaram ou cancelaram e não têm consulta marcada depois."))
            sentence = label;
    }
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->property("textRole").toString(), QStringLiteral("caption")) << "small and muted";
    const auto subtitles = view->findChildren<QWidget*>(QStringLiteral("rescheduleDetails"));
    ASSERT_EQ(subtitles.size(), 2);
    for (QWidget* details : subtitles)
        EXPECT_EQ(details->font().pixelSize(), 12) << "the subtitle in the sentence's small type";
    EXPECT_EQ(calls[0]->text(), QStringLiteral("Chamar"));
    // Icons are compared as pictures of 18 px. The expected one is the plain chat icon tinted with
    // WhatsApp's green, not the accent colour that other marks use.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18).toImage(); };
    EXPECT_EQ(drawn(calls[0]->icon()), drawn(themedIcon(u"chat", QColor(0x25, 0xD3, 0x66))));
    QTest::mouseClick(calls[0], Qt::LeftButton);
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0].first, QStringLiteral("p1"));
    // The prepared message uses only the first name, cut cleanly despite the double space, and the
    // stored date 2026-03-02 as day and month, 02/03.
    EXPECT_EQ(called[0].second,
        QStringLiteral("Oi, Ana! Sentimos sua falta na consulta de 02/03. Quer marcar um novo horário?"));
    // With the button present the phone is left out of the line; the next view, without a call
    // action, has to show it.
    EXPECT_FALSE(shows(view, QStringLiteral("Faltou em 02/03 · (11) 98765-4321")));

    // An empty function means that nobody takes the call, so no button is made. The phone then
    // closes the line, with 11987654321 written as a two-digit area code, five digits and four.
    auto* plain = show(new RescheduleListView(rows, {}));
    EXPECT_TRUE(plain->findChildren<QPushButton*>(QStringLiteral("rescheduleCall")).isEmpty());
    EXPECT_TRUE(shows(plain, QStringLiteral("Faltou em 02/03 · (11) 98765-4321")));

    // Nobody to call back: the empty state with the available-event mark.
    auto* none = show(new RescheduleListView({}, {}));
    auto* empty = none->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("Ninguém para remarcar no período"));
    EXPECT_EQ(empty->message(), QStringLiteral("Quem faltou ou cancelou já tem consulta marcada depois."));
    EXPECT_EQ(empty->iconName(), QStringLiteral("event_available"));
}

// Uses the development service's own data for the loading part and a ready-made answer for the
// second view. The function passed in does the reading, so the view asks for a day and does not
// know the address.
TEST_F(RemindersTest, TheCoverageOfADayShowsEveryState)
{
    auto* view = show(new ReminderCoverageView(
        [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(), std::nullopt));
    // Either text ends the wait, because whether today has appointments depends on the day on
    // which the test runs.
    ASSERT_TRUE(waitUntil([view] {
        return shows(view, QStringLiteral("sem lembrete")) || shows(view, QStringLiteral("Nenhuma consulta"));
    }));
    EXPECT_EQ(lastTo("GET", QStringLiteral("/v1/agenda/reminder-coverage"))->queryValue(QStringLiteral("date")),
        today().toString(Qt::ISODate));
    ASSERT_TRUE(click(view, QStringLiteral("Amanhã")));
    // A request already exists at this point, so the optional can be dereferenced; what the wait
    // looks for is the changed date of the newest one.
    ASSERT_TRUE(waitUntil([this] {
        return lastTo("GET", QStringLiteral("/v1/agenda/reminder-coverage"))->queryValue(QStringLiteral("date"))
            == today().addDays(1).toString(Qt::ISODate);
    }));
    EXPECT_EQ(view->day(), today().addDays(1));

    // Given the day already read it shows it at once; the confirmations stand under the summary in small type.
    const QJsonObject read { { "rules", QJsonObject { { "simple_active", 1 } } },
        { "summary", QJsonObject { { "total", 2 }, { "sent", 2 }, { "missing", 0 }, { "confirmed", 2 } } } };
    // The third argument is a coverage already read. The labels are searched right afterwards
    // without a wait, which is what proves that the view does not load first.
    auto* filled = show(new ReminderCoverageView(
        [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(), read));
    QLabel* confirmed = nullptr;
    for (QLabel* label : filled->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("2 pacientes confirmaram a presença"))
            confirmed = label;
    }
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->property("textRole").toString(), QStringLiteral("small"));
}

// While the first load runs a spinner turns; a day without active rules opens on the red banner with the
// notifications-off mark.
TEST_F(RemindersTest, TheCoverageSpinsWhileLoadingAndWarnsWhenSendingIsOff)
{
    using namespace std::chrono_literals;
    // The short delay leaves the view in its loading state long enough for the spinner to be
    // found; both counts of active rules are 0, the condition for the banner.
    service().replace("GET", "/v1/agenda/reminder-coverage",
        FakeAnswer::json(QJsonObject { { "rules", QJsonObject { { "simple_active", 0 }, { "smart_active", 0 } } },
                             { "summary", QJsonObject { { "total", 0 } } } })
            .after(200ms));
    auto* view = show(new ReminderCoverageView(
        [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(), std::nullopt));
    auto* spinner = view->findChild<BusySpinner*>(QStringLiteral("coverageLoading"));
    // Checked right after the view is shown and before any wait, since the next turn of the event
    // loop could already bring the answer.
    ASSERT_TRUE(spinner && spinner->isVisible());
    EXPECT_FALSE(shows(view, QStringLiteral("Carregando...")));
    ASSERT_TRUE(waitUntil([view] { return shows(view, QStringLiteral("Nenhuma consulta marcada neste dia.")); }));
    auto* banner = view->findChild<QWidget*>(QStringLiteral("coverageOffBanner"));
    ASSERT_TRUE(banner && banner->isVisible());
    auto* mark = banner->findChild<QLabel*>(QStringLiteral("coverageOffMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"notifications_off", appColors().danger, 20).toImage());
    EXPECT_TRUE(shows(banner,
        QStringLiteral("O envio automático está desligado. Enquanto ficar assim, nenhum paciente recebe lembrete.")));
    // A day without appointments has no summary at all, so the widget must be missing and not
    // merely empty.
    EXPECT_FALSE(view->findChild<QLabel*>(QStringLiteral("coverageSummary")));
    grabToPng(view, QStringLiteral("reminder_coverage_off"));
}

// Counts that cannot be read say so over the list: never "Todas as 0 consultas receberam o lembrete" above
// reminders that did not leave, nor "Nenhuma consulta" above a list of them.
TEST_F(RemindersTest, UnreadableCountsAreSaidUnknownAndNeverReassure)
{
    const QJsonArray unsent { QJsonObject {
                                  { "appointment_id", "1" }, { "status", "failed" }, { "patient_name", "Ana" } },
        QJsonObject { { "appointment_id", "2" }, { "status", "missed" }, { "patient_name", "Bia" } } };
    // Four totals that are no count: a number written as text, one far beyond any integer range, a
    // fraction, and null, which here means that the field is left out.
    for (const QJsonValue& total : { QJsonValue("2"), QJsonValue(1e30), QJsonValue(2.5), QJsonValue() }) {
        SCOPED_TRACE(QJsonDocument(QJsonArray { total }).toJson(QJsonDocument::Compact).toStdString());
        // The other two counts are unreadable in each round as well, so the view cannot work out
        // the total from them.
        QJsonObject summary { { "sent", "?" }, { "missing", QJsonValue::Null } };
        if (!total.isNull())
            summary.insert("total", total);
        service().replace("GET", "/v1/agenda/reminder-coverage",
            FakeAnswer::json(QJsonObject { { "summary", summary }, { "appointments", unsent } }));
        auto* view = show(new ReminderCoverageView(
            [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(), std::nullopt));
        // Waits for a patient in the list: the rows have to be shown even when the counts cannot
        // be read.
        ASSERT_TRUE(waitUntil([view] { return shows(view, QStringLiteral("Ana")); }));
        EXPECT_TRUE(shows(view, QStringLiteral("Não foi possível ler quantas consultas receberam o lembrete.")));
        EXPECT_FALSE(shows(view, QStringLiteral("Todas as")));
        EXPECT_FALSE(shows(view, QStringLiteral("Nenhuma consulta")));
        // A zero between spaces would mean that an unreadable count was turned into 0 and put into
        // a sentence.
        EXPECT_FALSE(shows(view, QStringLiteral(" 0 ")));
    }
}

// Before any report: a spinner while the first is read; a failure says so and offers another try.
TEST_F(RemindersTest, AFailedFirstReportOffersAnotherTry)
{
    int asked = 0;
    // The first request is refused and the later ones succeed, so the same dialog shows the
    // failure and then recovers. The counter is a local captured by reference and outlives the
    // dialog, which is deleted at the end of the test.
    service().replace("GET", "/v1/agenda/report", [&asked](const RecordedRequest&) {
        ++asked;
        return asked == 1 ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                          : FakeAnswer::json(QJsonObject { { "summary", QJsonObject { { "total", 3 } } } });
    });
    auto* dialog = new AgendaReportDialog(&window(), today(), 0);
    dialog->show();
    // Taken before the event loop runs again, while the first answer cannot have been handled. A
    // dialog may hold several spinners, hence any_of: one visible is enough.
    const QList<BusySpinner*> spinners = dialog->findChildren<BusySpinner*>();
    EXPECT_TRUE(std::any_of(spinners.begin(), spinners.end(), [](const BusySpinner* s) { return s->isVisible(); }));
    ASSERT_TRUE(
        waitUntil([dialog] { return shows(dialog, QStringLiteral("Não foi possível carregar o relatório.")); }));
    EXPECT_FALSE(shows(dialog, QStringLiteral("Agendamentos no período"))) << "a failure is not an empty report";
    grabToPng(dialog, QStringLiteral("agenda_report_first_failure"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar de novo")));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Agendamentos no período")); }));
    // Exactly two reads: the failed one and the one from the button, with no silent retry between
    // them.
    EXPECT_EQ(asked, 2);
    delete dialog;
}

// Each professional's total is a text of its own, the wait only where the service gave one.
TEST_F(RemindersTest, TheProfessionalTotalsAreOneTextEach)
{
    // The wait of 7.9 minutes must come out as 7: it is cut, not rounded. The second professional
    // has no such field, and the text must then end after the number of appointments.
    const QJsonArray professionals { QJsonObject { { "label", "Ana" }, { "count", 5 }, { "avg_wait_minutes", 7.9 } },
        QJsonObject { { "label", "Bruno" }, { "count", 2 } } };
    service().replace("GET", "/v1/agenda/report",
        FakeAnswer::json(
            QJsonObject { { "summary", QJsonObject { { "total", 7 } } }, { "by_professional", professionals } }));
    auto* dialog = new AgendaReportDialog(&window(), today(), 0);
    dialog->show();
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Quem mais agendou")); }));
    QStringList totals;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // Picks the totals out of all labels by their shape, a name, a colon and a number of
        // appointments; the anchor at the start excludes longer texts that only contain such a
        // part.
        if (label->text().contains(QRegularExpression(QStringLiteral("^\\w+: \\d+ agendamentos"))))
            totals.append(label->text());
    }
    EXPECT_EQ(totals, (QStringList { "Ana: 5 agendamentos · 7 min de espera", "Bruno: 2 agendamentos" }));
    delete dialog;
}

// Follows the export from the button to the preview. The PDF request must ask for the same 30 days
// as the report and, like the report's first request, carry no group_by.
TEST_F(RemindersTest, TheReportExportsItsPdfWithoutTheGrouping)
{
    auto* dialog = new AgendaReportDialog(&window(), today(), 0);
    dialog->show();
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Agendamentos no período")); }));
    for (const char* action : { "Exportar PDF", "Atualizar" }) {
        QAbstractButton* shown = button(dialog, QString::fromUtf8(action));
        ASSERT_TRUE(shown) << action;
        EXPECT_FALSE(shown->icon().isNull()) << action;
    }
    ASSERT_TRUE(click(dialog, QStringLiteral("Exportar PDF")));
    // Read directly after the click, so the export has to mark itself as running before the first
    // answer arrives.
    EXPECT_TRUE(dialog->isExporting());
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&preview] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return lastTo("GET", QStringLiteral("/v1/agenda/report/pdf")).has_value(); }));
    const auto pdf = lastTo("GET", QStringLiteral("/v1/agenda/report/pdf"));
    EXPECT_EQ(pdf->queryValue(QStringLiteral("from")), today().addDays(-29).toString(Qt::ISODate));
    EXPECT_FALSE(pdf->query.hasQueryItem(QStringLiteral("group_by")));
    preview->reject();
    // The export ends only after the preview is closed. The dialog is deleted after that, so that
    // it is not destroyed while its own export is still waiting.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isExporting(); }));
    delete dialog;
}

} // namespace

namespace {

// Opens both dialogs at each window size, one after the other, and compares their outer size with
// the window. The rule asks for replies so that the form also shows the sections that belong to
// them.
TEST_F(RemindersTest, TheFormAndTheReportFitSmallWindows)
{
    const struct
    {
        int width;
        int height;
    } sizes[] = { { 1366, 768 }, { 1024, 700 } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        resizeWindow(size.width, size.height);
        QList<QDialog*> dialogs { new ReminderRuleFormDialog(&window(), QJsonObject { { "requires_response", true } }),
            new AgendaReportDialog(&window(), today(), 0) };
        for (QDialog* dialog : dialogs) {
            dialog->show();
            settleLayouts();
            // Waits until the dialog has taken a real height, more than 384 px in the larger
            // window and 350 in the smaller. Without it the upper limits could be met by a dialog
            // that has not been laid out yet.
            EXPECT_TRUE(waitUntil([dialog, size] { return dialog->height() > size.height / 2; }));
            // frameGeometry() includes the window frame, so title bar and borders count towards
            // the limit as well.
            EXPECT_LE(dialog->frameGeometry().width(), size.width);
            EXPECT_LE(dialog->frameGeometry().height(), size.height);
            grabToPng(dialog, QStringLiteral("%1_%2").arg(dialog->objectName()).arg(size.width));
            delete dialog;
        }
    }
}

// The report's paired cards share a line while there are 720 px for them, else one stands under the other.
TEST_F(RemindersTest, TheReportsPairedCardsStackWhenNarrow)
{
    // A window of 700 px cannot give the cards 720 px, whatever margins the dialog takes, so they
    // must stack; 1366 leaves ample room.
    const struct
    {
        int window;
        bool stacked;
    } cases[] = { { 1366, false }, { 700, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        resizeWindow(c.window, 768);
        auto* dialog = new AgendaReportDialog(&window(), today(), 0);
        dialog->show();
        QList<ResponsiveRow*> pairs;
        // The rows exist only once the report has been read, and their width is 0 until the first
        // layout. Both conditions are needed, or isStacked() would be asked about a row without a
        // size.
        ASSERT_TRUE(waitUntil([dialog, &pairs] {
            auto* general = dialog->findChild<QWidget*>(QStringLiteral("agenda-report-general"));
            pairs = general ? general->findChildren<ResponsiveRow*>() : QList<ResponsiveRow*>();
            return pairs.size() == 2 && pairs.first()->width() > 0;
        }));
        settleLayouts();
        for (ResponsiveRow* pair : pairs)
            EXPECT_EQ(pair->isStacked(), c.stacked) << pair->width();
        grabToPng(dialog, QStringLiteral("agenda_report_pairs_%1").arg(c.window));
        delete dialog;
    }
}

} // namespace

namespace {

// From the rule form to the clinic's holidays: a holiday is added and the whole sorted list is saved, and the
// rule then writes the holiday choices it was given.
// The holidays line follows the eve's warning, and turning the weekend off takes the eve with it.
TEST_F(RemindersTest, TheAnticipationLinesFollowTheChoices)
{
    const QString eveKept = QStringLiteral("Antecipa para o último dia útil e mantém o aviso da véspera. Feriado na "
                                           "sexta: segunda recebe na quinta e no domingo.");
    const QString dayBefore
        = QStringLiteral("O envio que cair em um feriado selecionado passa para o dia anterior disponível.");
    // Starts with the weekend and its eve switched on and no holidays chosen yet. The dialog is
    // used alone, without the rule form, because only its explanatory lines matter here.
    auto* advance = new ReminderAdvanceDialog(&window(), ReminderAdvanceOptions { true, true, false, false }, true);
    advance->show();
    EXPECT_TRUE(shows(advance, eveKept));
    auto* eve = advance->findChild<AppSwitch*>(QStringLiteral("reminder-weekend-also-eve"));
    eve->click();
    EXPECT_TRUE(shows(advance, dayBefore));
    EXPECT_FALSE(shows(advance, eveKept));
    eve->click();
    EXPECT_TRUE(shows(advance, eveKept));
    // The eve was switched on again just before, so its own state would still call for the longer
    // line: the shorter one shows that hiding the eve also ends its effect.
    advance->findChild<AppSwitch*>(QStringLiteral("reminder-skip-weekend"))->click();
    EXPECT_FALSE(eve->isVisible());
    EXPECT_TRUE(shows(advance, dayBefore));
    delete advance;
}

// Runs through three dialogs stacked on each other: the rule, its anticipation settings and the
// clinic's holidays. Each has to be closed before the one below is used again, and only the last
// "Salvar" sends the rule.
TEST_F(RemindersTest, AHolidayIsAddedFromTheAnticipationSettings)
{
    auto* form = new ReminderRuleFormDialog(&window(),
        QJsonObject { { "id", 6302 }, { "trigger_unit", "days" }, { "send_at_time", "09:00" }, { "message", "Oi" } });
    form->show();
    ASSERT_TRUE(click(form, QStringLiteral("Ajustes de antecedência")));
    ReminderAdvanceDialog* advance = nullptr;
    ASSERT_TRUE(waitUntil([&advance] { return (advance = visibleDialog<ReminderAdvanceDialog>()) != nullptr; }));
    advance->findChild<AppSwitch*>(QStringLiteral("reminder-holidays"))->click();
    // This click unticks the national holidays, which the switch above had ticked. Holidays are
    // then on with no kind chosen, the state that apply() must refuse; the dialog stays open for
    // the next steps.
    advance->findChild<QCheckBox*>(QStringLiteral("reminder-national-holidays"))->click();
    advance->apply();
    EXPECT_TRUE(notices().contains(QStringLiteral("Selecione quais feriados considerar.")));
    advance->findChild<QCheckBox*>(QStringLiteral("reminder-clinic-holidays"))->click();

    auto* holidaysButton = advance->findChild<QPushButton*>(QStringLiteral("reminder-clinic-holidays-open"));
    ASSERT_TRUE(holidaysButton);
    EXPECT_EQ(holidaysButton->icon().pixmap(18).toImage(),
        themedIcon(u"event_note", appColors().sage700).pixmap(18).toImage());
    settleLayouts();
    grabToPng(advance, QStringLiteral("reminder_advance_dialog"));
    ASSERT_TRUE(click(advance, QStringLiteral("Feriados da clínica")));
    ClinicHolidaysDialog* holidays = nullptr;
    ASSERT_TRUE(waitUntil([&holidays] { return (holidays = visibleDialog<ClinicHolidaysDialog>()) != nullptr; }));
    // The development service holds three holidays. The edits wait for them, since later
    // expectations count from that number and compare the complete list.
    ASSERT_TRUE(waitUntil([holidays] { return holidays->holidays().size() == 3; }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    grabToPng(holidays, QStringLiteral("clinic_holidays_dialog"));
    // A name without a date is tried first: the missing date must be told and nothing added. The
    // name stays for the second try below.
    type(holidays->findChild<QLineEdit*>(QStringLiteral("holiday-name")), QStringLiteral("Aniversário da cidade"));
    ASSERT_TRUE(click(holidays, QStringLiteral("Adicionar feriado")));
    EXPECT_TRUE(shows(holidays, QStringLiteral("Escolha a data.")));
    answers().answerNext(datePickerKey, QDate(2026, 3, 19));
    ASSERT_TRUE(click(holidays, QStringLiteral("Escolher data")));
    // The chosen date may be written on a label or on the button that picked it, so both are
    // accepted.
    ASSERT_TRUE(waitUntil([holidays] {
        return shows(holidays, QStringLiteral("19/03/2026")) || button(holidays, QStringLiteral("19/03/2026"));
    }));
    ASSERT_TRUE(click(holidays, QStringLiteral("Adicionar feriado")));
    // No wait is needed: a holiday is added to the dialog's own list, 3 + 1 = 4, and nothing
    // travels until "Salvar feriados".
    EXPECT_EQ(holidays->holidays().size(), 4);
    // 20 January 2026 is one of the three stored dates, so this attempt must be refused with a
    // notice and leave the list at four entries.
    holidays->setChosenDate(QDate(2026, 1, 20));
    type(holidays->findChild<QLineEdit*>(QStringLiteral("holiday-name")), QStringLiteral("De novo"));
    ASSERT_TRUE(click(holidays, QStringLiteral("Adicionar feriado")));
    EXPECT_TRUE(notices().contains(QStringLiteral("Esta data já está cadastrada.")));
    ASSERT_TRUE(click(holidays, QStringLiteral("Salvar feriados")));
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-holidays")).has_value(); }));
    const QJsonArray saved
        = lastTo("PUT", QStringLiteral("/v1/agenda/reminder-holidays"))->json().toObject().value(u"holidays").toArray();
    QStringList dates;
    for (const QJsonValue& holiday : saved)
        dates.append(holiday.toObject().value(u"date").toString());
    // The new date was added last but is sent in second place: the list goes out sorted by date,
    // and whole, with the three holidays that were already there.
    EXPECT_EQ(dates, (QStringList { "2026-01-20", "2026-03-19", "2026-07-09", "2026-11-20" }));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<ClinicHolidaysDialog>() == nullptr; }));

    advance->apply();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ReminderAdvanceDialog>() == nullptr; }));
    // The settings dialog disappears before the form has necessarily taken over its result, so the
    // draft is awaited and not read at once.
    ASSERT_TRUE(waitUntil([form] { return form->draft().clinicHolidays; }));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302")).has_value(); }));
    const QJsonObject body = lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302"))->json().toObject();
    // Turning the holidays on ticked the national ones; the user then chose only the clinic's.
    EXPECT_FALSE(body.value(u"skip_national_holidays").toBool());
    // These choices were made two dialogs further up and reach the service only through the form's
    // draft; the weekend was never touched and stays off.
    EXPECT_TRUE(body.value(u"skip_clinic_holidays").toBool());
    EXPECT_FALSE(body.value(u"skip_weekend").toBool());
    QPointer<ReminderRuleFormDialog> alive(form);
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
    delete alive.data();
}

} // namespace

namespace {

// Takes the place of the system's opener so that no browser is started: it keeps each address it
// was given and answers whether it opened as the test wishes.
class RecordingOpener final : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        // The address is kept before the result is given, so an attempt that is told to fail is
        // recorded as well; the coverage test counts on that.
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    bool opens = true;
};

// A holiday's remove button pressed twice takes only its own holiday; the rows stand before the add form and
// the dialog's buttons in the Tab order, though they are made after them.
TEST_F(RemindersTest, AHolidayIsRemovedOnceAndItsRowsKeepTheirTabPlace)
{
    auto* holidays = new ClinicHolidaysDialog(&window());
    holidays->show();
    ASSERT_TRUE(waitUntil([holidays] { return holidays->holidays().size() == 3; }));
    QList<AppIconButton*> removes;
    ASSERT_TRUE(waitUntil([&] {
        // The predicate runs many times, so the list is emptied on each try. Otherwise buttons
        // found in earlier rounds would add up, and some of them might no longer exist.
        removes.clear();
        for (AppIconButton* candidate : holidays->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == QStringLiteral("Remover feriado") && candidate->isVisible())
                removes.append(candidate);
        }
        return removes.size() == 3;
    }));
    // The Tab order is turned into a list of names. The remove buttons have no telling object name
    // of their own here, so they are all written as "remove".
    QStringList order;
    for (QWidget* stop : tabStops(holidays)) {
        order.append(
            stop->toolTip() == QStringLiteral("Remover feriado") ? QStringLiteral("remove") : stop->objectName());
    }
    const qsizetype name = order.indexOf(QStringLiteral("holiday-name"));
    const qsizetype save = order.indexOf(QStringLiteral("holidaysSave"));
    const qsizetype firstRemove = order.indexOf(QStringLiteral("remove"));
    // indexOf gives −1 for something missing, and −1 would pass as "comes before". The three
    // positions are therefore asserted before they are compared, with the whole order as the
    // message.
    ASSERT_TRUE(name >= 0 && save >= 0 && firstRemove >= 0) << order.join(u' ').toStdString();
    EXPECT_LT(firstRemove, name) << order.join(u' ').toStdString();
    // The first and the last remove button both stand before the name field, which places all
    // three there.
    EXPECT_LT(order.lastIndexOf(QStringLiteral("remove")), name) << order.join(u' ').toStdString();
    EXPECT_LT(name, save) << order.join(u' ').toStdString();

    const JsonList before = holidays->holidays();
    QAbstractButton* first = removes.first();
    first->click();
    // Both clicks hit the same button before the event loop can rebuild the rows. The second must
    // find its holiday gone and must not take the one that moved up into its place.
    first->click();
    ASSERT_EQ(holidays->holidays().size(), 2) << "a second press took another holiday";
    // Comparing with the old list without its first entry shows which holiday went, not only that
    // the size fell from 3 to 2.
    EXPECT_EQ(holidays->holidays(), before.mid(1));
    holidays->reject();
    delete holidays;
}

// The list goes out as it stood when "Salvar feriados" was clicked: nothing can be removed or typed while it
// travels, or the dialog would close away the change unsent.
TEST_F(RemindersTest, TheHolidaysTakeNoEditsWhileTheyAreSaving)
{
    using namespace std::chrono_literals;
    auto* holidays = new ClinicHolidaysDialog(&window());
    holidays->show();
    ASSERT_TRUE(waitUntil([holidays] { return holidays->holidays().size() == 3; }));
    // The answer is held for three seconds, so that the button's text, the removal and the typing
    // below are all checked while the list is still travelling.
    service().injectFault("PUT", "/v1/agenda/reminder-holidays", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(holidays, QStringLiteral("Salvar feriados")));
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-holidays")).has_value(); }));
    auto* saving = holidays->findChild<QPushButton*>(QStringLiteral("holidaysSave"));
    ASSERT_TRUE(saving);
    // The same button carries the progress: it changes its text and is disabled, so a second save
    // cannot be started from it either.
    EXPECT_EQ(saving->text(), QStringLiteral("Salvando..."));
    EXPECT_FALSE(saving->isEnabled());

    QList<QAbstractButton*> removes;
    for (QAbstractButton* candidate : holidays->findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->toolTip() == QStringLiteral("Remover feriado"))
            removes.append(candidate);
    }
    ASSERT_EQ(removes.size(), 3);
    QTest::mouseClick(removes.first(), Qt::LeftButton);
    EXPECT_EQ(holidays->holidays().size(), 3) << "a holiday removed while saving is never sent";
    auto* name = holidays->findChild<QLineEdit*>(QStringLiteral("holiday-name"));
    type(name, QStringLiteral("Padroeira"));
    // The field was empty before the save, so an empty text after typing shows that the keys were
    // refused and not merely left unused.
    EXPECT_TRUE(name->text().isEmpty());

    QPointer<ClinicHolidaysDialog> alive(holidays);
    // Accepts whichever end comes after the late answer: the dialog destroyed, hidden, or open
    // with a notice. The delete that follows does nothing when the dialog is already gone.
    EXPECT_TRUE(waitUntil([this, alive] { return alive.isNull() || !alive->isVisible() || !notices().isEmpty(); }));
    delete alive.data();
}

// Holidays are added only to a list that was read, and two the service holds on one date are removed one at a time.
// "Tentar novamente" pressed twice reads the list twice: only the newest reading is shown, so an earlier
// answer never lets the user edit a list the later one then replaces.
TEST_F(RemindersTest, OnlyTheNewestReadingOfTheHolidaysIsShown)
{
    using namespace std::chrono_literals;
    const auto reads = std::make_shared<int>(0);
    const QJsonArray two { QJsonObject { { "date", "2026-04-21" }, { "name", "Tiradentes" } },
        QJsonObject { { "date", "2026-11-20" }, { "name", "Consciência Negra" } } };
    service().replace("GET", "/v1/agenda/reminder-holidays", [reads, two](const RecordedRequest&) {
        ++*reads;
        if (*reads == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500);
        // The first retry answers after 800 ms and the second after 1600 ms, so the older answer
        // arrives first, while the newer is still awaited. It must be ignored, or the list edited
        // below would be replaced by the second answer.
        return FakeAnswer::json(QJsonObject { { "holidays", two } }).after(*reads == 2 ? 800ms : 1600ms);
    });
    auto* holidays = new ClinicHolidaysDialog(&window());
    holidays->show();
    ASSERT_TRUE(
        waitUntil([holidays] { return shows(holidays, QStringLiteral("Não foi possível carregar os feriados.")); }));
    // The first press may replace the button, for example with the loading state. The QPointer
    // would then be null, and the assertion between the two clicks would report it instead of a
    // click on a destroyed widget.
    QPointer<QPushButton> retry;
    for (QPushButton* candidate : holidays->findChildren<QPushButton*>()) {
        if (candidate->isVisible() && candidate->text() == QStringLiteral("Tentar novamente"))
            retry = candidate;
    }
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    // Three requests: the failed opening read and one for each press.
    ASSERT_TRUE(waitUntil([reads] { return *reads == 3; }));
    ASSERT_TRUE(waitUntil([holidays] { return holidays->holidays().size() == 2; }));
    QAbstractButton* remove = nullptr;
    // The rows are drawn after the list itself is filled, so the button is awaited separately. The
    // loop keeps the last match, and either of the two holidays serves the purpose.
    ASSERT_TRUE(waitUntil([&] {
        for (QAbstractButton* candidate : holidays->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && candidate->toolTip() == QStringLiteral("Remover feriado"))
                remove = candidate;
        }
        return remove != nullptr;
    }));
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(holidays->holidays().size(), 1);
    // Past the time the later reading could still answer, the removal stands.
    EXPECT_FALSE(waitUntil([holidays] { return holidays->holidays().size() != 1; }, 1500ms));
    delete holidays;
}

// Takes the dialog through loading, failure and success, checking at each stage what can be
// edited, and ends by removing one of two holidays that share a date.
TEST_F(RemindersTest, TheHolidaysAreEditedOnlyOnceRead)
{
    const auto failing = std::make_shared<bool>(true);
    // Two entries on the same date, which the dialog itself refuses to create but has to cope with
    // when the service sends them. One has an id and the other none, so a removal cannot rely on
    // either field.
    const QJsonArray twice { QJsonObject { { "date", "2026-04-21" }, { "name", "Tiradentes" } },
        QJsonObject { { "date", "2026-04-21" }, { "name", "Festa local" }, { "id", 7 } } };
    service().replace("GET", "/v1/agenda/reminder-holidays", [failing, twice](const RecordedRequest&) {
        return *failing ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                        : FakeAnswer::json(QJsonObject { { "holidays", twice } });
    });
    auto* holidays = new ClinicHolidaysDialog(&window());
    holidays->show();
    // While the first load runs a progress bar stands alone.
    auto* progress = holidays->findChild<QProgressBar*>(QStringLiteral("holidaysLoading"));
    ASSERT_TRUE(progress && progress->isVisible());
    EXPECT_FALSE(shows(holidays, QStringLiteral("Carregando...")));
    ASSERT_TRUE(
        waitUntil([holidays] { return shows(holidays, QStringLiteral("Não foi possível carregar os feriados.")); }));
    // Found whether shown or not.
    const auto labelled = [holidays](const QString& text) {
        // The click helper's search for a shown button would not do here: the expectations are
        // about buttons that are hidden or disabled, so they are looked up by text alone.
        for (QPushButton* candidate : holidays->findChildren<QPushButton*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        // The cast gives both return statements the same type, without which the lambda's return
        // type could not be deduced.
        return static_cast<QPushButton*>(nullptr);
    };
    auto* name = holidays->findChild<QLineEdit*>(QStringLiteral("holiday-name"));
    ASSERT_TRUE(name && labelled(QStringLiteral("Adicionar feriado")) && labelled(QStringLiteral("Salvar feriados")));
    // After the failure the fields for adding are hidden, while "Salvar feriados" stays in sight
    // but disabled: saving now would replace the stored list with an empty one.
    EXPECT_FALSE(name->isVisible());
    EXPECT_FALSE(labelled(QStringLiteral("Adicionar feriado"))->isVisible());
    EXPECT_FALSE(labelled(QStringLiteral("Salvar feriados"))->isEnabled());
    *failing = false;
    ASSERT_TRUE(click(holidays, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([holidays] { return holidays->holidays().size() == 2; }));
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(labelled(QStringLiteral("Salvar feriados"))->isEnabled());
    // The date field and "Adicionar feriado" wear their marks; the latter sits at the left, not stretched.
    EXPECT_FALSE(labelled(QStringLiteral("Escolher data"))->icon().isNull());
    auto* addButton = labelled(QStringLiteral("Adicionar feriado"));
    EXPECT_FALSE(addButton->icon().isNull());
    EXPECT_LT(addButton->width(), name->width());
    QAbstractButton* first = nullptr;
    for (QAbstractButton* candidate : holidays->findChildren<QAbstractButton*>()) {
        // Keeps the first match, so the removal below concerns the first of the two entries.
        if (!first && candidate->isVisible() && candidate->toolTip() == QStringLiteral("Remover feriado"))
            first = candidate;
    }
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(holidays->holidays().size(), 1);
    // The second entry has the same date and must survive. A removal by date would have taken both
    // and left none.
    EXPECT_EQ(holidays->holidays().first().value(u"name").toString(), QStringLiteral("Festa local"));
    delete holidays;
}

// "Enviar" on a reminder that did not leave: the service sends it, or, without an automation, the message
// goes by hand through a WhatsApp chat address of digits only.
TEST_F(RemindersTest, AMissedReminderIsSentFromTheCoverage)
{
    // Declared before the view so that it outlives it; the provider is overridden before the first
    // view is made, since the view may take its opener from there.
    RecordingOpener opener;
    scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    // Tomorrow at the current time: the appointment is still ahead, and both rows share this
    // start, which the count of time labels below relies on.
    const QString start = readProvider(clinicClockProvider).currentInstant().addDays(1).toString(Qt::ISODate);
    const QJsonObject coverage { { "rules", QJsonObject { { "simple_active", 1 } } },
        { "summary", QJsonObject { { "total", 2 }, { "missing", 1 }, { "sent", 1 } } },
        { "appointments",
            QJsonArray { QJsonObject { { "appointment_id", "1" }, { "status", "missed" }, { "starts_at", start },
                             { "patient_name", "Ana Lima" }, { "appointment_status", "scheduled" } },
                QJsonObject { { "appointment_id", "2" }, { "status", "sent" }, { "starts_at", start },
                    { "patient_name", "Bia" }, { "appointment_status", "scheduled" } } } } };
    service().replace("GET", "/v1/agenda/reminder-coverage", FakeAnswer::json(coverage));
    // The service either sends the message itself, or answers 409 with "no_automation", after
    // which the user sends it by hand. The last case adds a chat that does not open; chatOpens is
    // true where a row leaves it out.
    const struct
    {
        QJsonObject reply;
        int status;
        bool byHand;
        bool chatOpens = true;
    } cases[] = {
        { QJsonObject { { "status", "sent" } }, 200, false },
        { QJsonObject { { "status", "no_automation" } }, 409, true },
        { QJsonObject { { "status", "no_automation" } }, 409, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byHand);
        SCOPED_TRACE(c.chatOpens);
        opener.opens = c.chatOpens;
        opener.opened.clear();
        // The delay of 200 ms keeps the request on its way long enough to see the disabled button.
        // The answers are replaced in each round before the view is made.
        service().replace("POST", "/v1/appointments/1/send-confirmation",
            FakeAnswer::json(c.reply, c.status).after(std::chrono::milliseconds(200)));
        service().replace("GET", "/v1/appointments/1/confirmation-link",
            FakeAnswer::json(QJsonObject {
                { "message", "Confirme: https://oravela.dev/c/1" }, { "whatsapp_number", "+55 (11) 98888-7766" } }));
        auto* view = show(new ReminderCoverageView(
            [](QDate day) { return readProvider(agendaApiProvider).getReminderCoverage(day); }, today(), std::nullopt));
        view->setSendingEnabled(true);
        ASSERT_TRUE(waitUntil([view] { return button(view, QStringLiteral("Enviar")) != nullptr; }));
        // One button for two rows: the reminder already sent offers none.
        EXPECT_EQ(view->findChildren<QPushButton*>(QStringLiteral("coverageSend")).size(), 1);
        // A narrow row puts "Enviar" under the state; a wide one at its end.
        for (const int width : { ReminderCoverageView::compactWidth - 20, ReminderCoverageView::compactWidth + 200 }) {
            view->resize(width, view->height());
            const bool under = width < ReminderCoverageView::compactWidth;
            // Both widgets are mapped to the view's coordinates, since they may have different
            // parents. The button counts as being under the state when its top is not above the
            // state's lower edge, and the result must match the width, 20 px below the limit or
            // 200 above it.
            EXPECT_TRUE(waitUntil([view, under] {
                auto* send = button(view, QStringLiteral("Enviar"));
                QLabel* state = nullptr;
                for (auto* label : view->findChildren<QLabel*>()) {
                    if (label->text() == QStringLiteral("Não saiu") && label->isVisible())
                        state = label;
                }
                if (!send || !state || !send->isVisible())
                    return false;
                const int stateBottom = state->mapTo(view, QPoint(0, state->height())).y();
                return (send->mapTo(view, QPoint(0, 0)).y() >= stateBottom) == under;
            })) << width;
            if (under && !c.byHand)
                grabToPng(view, QStringLiteral("reminder_coverage_narrow"));
        }
        auto* send = qobject_cast<QPushButton*>(button(view, QStringLiteral("Enviar")));
        ASSERT_TRUE(send);
        const QImage sendMark = appIcon(AppIconKind::send, currentAccent().primary, 18).pixmap(18, 18).toImage();
        EXPECT_EQ(send->icon().pixmap(18, 18).toImage(), sendMark);
        QTest::mouseClick(send, Qt::LeftButton);
        // While it goes, the row's button turns a spinner in place of its mark and takes no second press.
        QPushButton* going = nullptr;
        // The button is looked up again because the row may have been drawn anew when the sending
        // started; the earlier pointer could belong to a button that no longer exists.
        ASSERT_TRUE(waitUntil([&going, view] {
            going = qobject_cast<QPushButton*>(button(view, QStringLiteral("Enviar")));
            return going != nullptr;
        }));
        EXPECT_FALSE(going->isEnabled());
        // The picture no longer equals the send mark compared above, which shows that the icon was
        // exchanged and not only the button disabled.
        EXPECT_NE(going->icon().pixmap(18, 18).toImage(), sendMark);
        if (!c.byHand) {
            EXPECT_TRUE(waitUntil([view] { return shows(view, QStringLiteral("Enviado agora")); }));
            // The sent row keeps its title: the start time beside the patient.
            const QString time = readProvider(clinicClockProvider)
                                     .at(parseServiceInstant(QJsonValue(start)).value())
                                     .toString(QStringLiteral("HH:mm"));
            EXPECT_TRUE(waitUntil([view, &time] {
                const QList<QLabel*> labels = view->findChildren<QLabel*>();
                return std::count_if(labels.begin(), labels.end(), [&time](const QLabel* label) {
                    return label->text() == time && label->isVisible();
                }) == 2;
            }));
            EXPECT_TRUE(notices().contains(QStringLiteral("Confirmação enviada pelo WhatsApp.")));
        } else {
            QDialog* manual = nullptr;
            ASSERT_TRUE(waitUntil([&manual] {
                manual = visibleDialog<QDialog>();
                return manual && manual->objectName() == QStringLiteral("manualConfirmationDialog");
            }));
            // Watches the dialog's end in both ways of leaving it: it closes by itself once the
            // chat has opened, and by reject() when it has not.
            QPointer<QDialog> alive(manual);
            ASSERT_TRUE(click(manual, QStringLiteral("Abrir WhatsApp")));
            if (!c.chatOpens) {
                // A chat that did not open is told, and the message stays to be copied.
                EXPECT_TRUE(waitUntil([manual] {
                    return noticesOn(*manual).contains(QStringLiteral("Não foi possível abrir o WhatsApp."));
                }));
                // The failed chat leaves the dialog standing, so it has to be closed by hand
                // before the common wait for its end.
                EXPECT_FALSE(alive.isNull());
                manual->reject();
            }
            EXPECT_TRUE(waitUntil([alive] { return alive.isNull(); }));
            ASSERT_EQ(opener.opened.size(), 1);
            // The number "+55 (11) 98888-7766" is reduced to 5511988887766, and the text is fully
            // percent-encoded: a colon becomes %3A and a blank %20. Left as they are, the
            // characters of the inner address could be read as parts of the outer one.
            EXPECT_EQ(opener.opened.first().toString(QUrl::FullyEncoded),
                QStringLiteral("https://wa.me/5511988887766?text=Confirme%3A%20https%3A%2F%2Foravela.dev%2Fc%2F1"));
            // Sending by hand does not prove that the reminder arrived, so the row keeps its
            // button and can be sent again.
            EXPECT_TRUE(waitUntil([view] {
                auto* again = button(view, QStringLiteral("Enviar"));
                return again && again->isEnabled();
            }));
        }
    }
}

} // namespace

namespace {

// Uses one form for two matters: where a variable lands in the message, checked with exact cursor
// positions, and when the notice about the wording appears. The blank before the comma in the
// stored message is the place for the patient's name.
TEST_F(RemindersTest, VariablesGoAtTheCursorAndTheWordingNoticeFollowsTheTexts)
{
    auto* form = new ReminderRuleFormDialog(&window(), QJsonObject { { "message", "Olá , até logo" } });
    form->show();
    auto* message = form->findChild<QPlainTextEdit*>(QStringLiteral("reminder-message"));
    auto* menu = form->findChild<QPushButton*>(QStringLiteral("reminderVariables"));
    // "Inserir variável" wears the data-object mark and stands on the line of the label "Mensagem".
    const QColor primary = currentAccent().primary;
    EXPECT_EQ(menu->icon().pixmap(18, 18).toImage(), themedIcon(u"data_object", primary).pixmap(18, 18).toImage());
    auto* label = form->findChild<QLabel*>(QStringLiteral("reminderMessageLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Mensagem"));
    settleLayouts();
    // Both boxes are expressed in the form's coordinates, because the label and the button may sit
    // in different containers and their own positions would not be comparable.
    const QRect labelBox(label->mapTo(form, QPoint()), label->size());
    const QRect menuBox(menu->mapTo(form, QPoint()), menu->size());
    EXPECT_GT(menuBox.left(), labelBox.right()) << "beside the label";
    // The middle of the label has to lie within the button's height; equal tops are not required,
    // as the two have different heights.
    EXPECT_TRUE(menuBox.top() <= labelBox.center().y() && labelBox.center().y() <= menuBox.bottom()) << "on its line";
    // A field never clicked into gets the variable at its end.
    ASSERT_TRUE(chooseMenuEntry(menu, QStringLiteral("Hora")));
    EXPECT_EQ(message->toPlainText(), QStringLiteral("Olá , até logo{hora}"));
    message->setFocus();
    QTextCursor cursor = message->textCursor();
    // Position 4 lies between the blank and the comma of "Olá , até logo". The variable {nome} has
    // 6 characters, so the cursor must stand at 10 afterwards, ready for further typing.
    cursor.setPosition(4);
    // textCursor() returns a copy, so moving it changes nothing in the field until it is set
    // again.
    message->setTextCursor(cursor);
    ASSERT_TRUE(chooseMenuEntry(menu, QStringLiteral("Nome completo")));
    EXPECT_EQ(message->toPlainText(), QStringLiteral("Olá {nome}, até logo{hora}"));
    EXPECT_EQ(message->textCursor().position(), 10);
    // Selected characters are replaced.
    cursor.setPosition(12);
    // With the anchor at 12 and the position at 15 the word "até" is selected. {dia_semana} has 12
    // characters and replaces it, which puts the cursor at 12 + 12 = 24.
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    message->setTextCursor(cursor);
    ASSERT_TRUE(chooseMenuEntry(menu, QStringLiteral("Dia da semana")));
    EXPECT_EQ(message->toPlainText(), QStringLiteral("Olá {nome}, {dia_semana} logo{hora}"));
    EXPECT_EQ(message->textCursor().position(), 24);
    EXPECT_FALSE(message->textCursor().hasSelection());

    auto* notice = form->findChild<QLabel*>(QStringLiteral("reminderConsultaNotice"));
    // Neither the message nor an attempt mentions "consulta" yet, so there is nothing to point
    // out.
    EXPECT_FALSE(notice->isVisible());
    form->findChild<AppSwitch*>(QStringLiteral("reminder-smart-response"))->click();
    auto* editor = form->findChild<FollowUpAttemptsEditor*>();
    // The word is now in a follow-up but not in the message: that difference brings the notice up.
    // Typing it into the message as well, further below, takes the notice away again.
    type(editor->attemptFields().first(), QStringLiteral(" Confirma a consulta?"));
    EXPECT_TRUE(notice->isVisible());
    auto* infoMark = form->findChild<QLabel*>(QStringLiteral("reminderConsultaMark"));
    ASSERT_TRUE(infoMark && infoMark->isVisible()) << "the information mark leads the notice";
    EXPECT_EQ(infoMark->pixmap().toImage(), iconPixmap(u"info_outline", primary, 18).toImage());
    // The attempts' emoji menu is a smiling face.
    auto* emojis = form->findChild<QToolButton*>(QStringLiteral("reminderEmojis"));
    ASSERT_TRUE(emojis);
    EXPECT_EQ(emojis->toolTip(), QStringLiteral("Inserir emoji"));
    EXPECT_EQ(
        emojis->icon().pixmap(18, 18).toImage(), themedIcon(u"sentiment_satisfied", primary).pixmap(18, 18).toImage());
    settleLayouts();
    grabToPng(form, QStringLiteral("reminder_rule_form_wording_notice"));
    type(message, QStringLiteral(" consulta"));
    EXPECT_FALSE(notice->isVisible());
    delete form;
}

} // namespace

namespace {

// Starts from a rule with two agendas, one of which the clinic does not know, and changes the
// choice through the menu. What is saved must keep the unknown one, even though the button cannot
// name it.
TEST_F(RemindersTest, TheRuleCoversTheChosenAgendas)
{
    auto* form = new ReminderRuleFormDialog(&window(),
        QJsonObject { { "id", 6302 }, { "message", "Oi" }, { "professional_user_ids", QJsonArray { 3, 99 } } });
    form->show();
    auto* chooser = form->findChild<QPushButton*>(QStringLiteral("reminder-professionals-button"));
    // The ids become names only after the professionals have been read. 99 belongs to none of them
    // and is left out of the text, so a single name is shown for the two stored ids.
    ASSERT_TRUE(waitUntil([chooser] { return chooser->text() == QStringLiteral("Dra. Carla Mendes"); }));
    ASSERT_TRUE(chooseMenuEntry(chooser, QStringLiteral("Dr. Diego Rocha")));
    EXPECT_EQ(chooser->text(), QStringLiteral("Dra. Carla Mendes, Dr. Diego Rocha"));
    // Several agendas are ticked in one visit: the menu stays open and its ticks follow each click.
    QTest::mouseClick(chooser, Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // Finds a menu entry by its exact text and gives null when there is none; the cast makes both
    // returns the same pointer type.
    const auto entry = [menu](const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    QAction* diego = entry(QStringLiteral("Dr. Diego Rocha"));
    ASSERT_NE(diego, nullptr);
    const struct
    {
        bool ticked;
        const char* shown;
    } clicks[] = { { false, "Dra. Carla Mendes" }, { true, "Dra. Carla Mendes, Dr. Diego Rocha" } };
    for (const auto& c : clicks) {
        // The click goes to the middle of the entry within the menu, as the mouse would.
        // Triggering the action directly would not show whether the menu stays open.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(diego).center());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(diego->isChecked(), c.ticked);
        // With at least one agenda ticked the entry for all of them must stay clear, in both
        // rounds.
        EXPECT_FALSE(entry(QStringLiteral("Todos"))->isChecked());
        EXPECT_EQ(chooser->text(), QString::fromUtf8(c.shown));
    }
    // The menu is a popup that takes the mouse for itself, so it is closed before "Salvar" is
    // clicked.
    menu->close();
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(
        waitUntil([this] { return lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302")).has_value(); }));
    // A name with "&" reads as written on the button, not as a shortcut mark.
    ASSERT_TRUE(devService().store().update(
        QStringLiteral("members"), QStringLiteral("3"), { { "display_name", "Carla & Equipe" } }));
    auto* another = new ReminderRuleFormDialog(
        &window(), QJsonObject { { "id", 6303 }, { "message", "Oi" }, { "professional_user_ids", QJsonArray { 3 } } });
    another->show();
    auto* named = another->findChild<QPushButton*>(QStringLiteral("reminder-professionals-button"));
    ASSERT_TRUE(waitUntil([named] { return named->text() != QStringLiteral("Todos"); }));
    EXPECT_EQ(named->text(), QStringLiteral("Carla && Equipe")) << "a button shows a doubled & as one";
    another->reject();
    delete another;
    // The agenda added in the menu was unticked and ticked again, so its id 4 stands at the end; 3
    // and the unknown 99 keep their places.
    EXPECT_EQ(lastTo("PUT", QStringLiteral("/v1/agenda/reminder-rules/6302"))
                  ->json()
                  .toObject()
                  .value(u"professional_user_ids"),
        QJsonValue(QJsonArray { 3, 99, 4 }));
    QPointer<ReminderRuleFormDialog> alive(form);
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
    delete alive.data();
}

} // namespace

// A long rule name wraps inside its card: the page keeps to a 1024 px window, its actions in sight.
TEST_F(RemindersTest, ALongRuleNameWrapsWithinTheWindow)
{
    const QString name = QStringLiteral("Confirmação de consulta de retorno para os pacientes do consultório da "
                                        "unidade centro com dois dias de antecedência e cobrança");
    // The handler gives a single rule with a name far longer than a card's line, together with a
    // trigger and a type so that the card's other parts are drawn as well.
    service().replace("GET", "/v1/agenda/reminder-rules", [name](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "rules",
            QJsonArray { QJsonObject { { "id", 1 }, { "name", name }, { "type", "confirmation" },
                { "trigger_value", 2 }, { "trigger_unit", "days" } } } } });
    });
    resizeWindow(1024, 700);
    auto* screen = show(new AppointmentRemindersScreen(false));
    ASSERT_TRUE(waitUntil([screen, name] { return shows(screen, name); }));
    // The geometry is read below, so the pending layout work has to be done first; before that the
    // card may still have its old size.
    settleLayouts();
    auto* card = screen->findChild<QWidget*>(QStringLiteral("reminderRuleCard"));
    ASSERT_TRUE(card);
    AppIconButton* remove = iconAction(screen, QStringLiteral("Excluir"));
    ASSERT_TRUE(remove);
    // The button's rectangle is expressed in the window's coordinates. A name that did not wrap
    // would push it past the right edge, where the user could not reach it.
    const QRect shown(remove->mapTo(&window(), QPoint(0, 0)), remove->size());
    EXPECT_TRUE(window().rect().contains(shown)) << "the delete action stays in the window";
    // The card's right edge must also lie within the 1024 px, which catches a card that grew wider
    // than the page while its button still fitted.
    EXPECT_LE(card->mapTo(&window(), QPoint(card->width(), 0)).x(), window().width());
    // A badge narrower than its size hint would cut its text, so the long name must not take the
    // room that the badges need.
    for (AppBadge* badge : card->findChildren<AppBadge*>())
        EXPECT_GE(badge->width(), badge->sizeHint().width()) << badge->label().toStdString() << " is cut";
    grabToPng(&window(), QStringLiteral("reminder_rules_long_name_1024"));
}
