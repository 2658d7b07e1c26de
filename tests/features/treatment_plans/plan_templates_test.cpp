// The treatment-plan templates tab: search, newest first, the tile's line, duplicate, and delete with a reason.

#include "core/diagnostics/error_message.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/page/empty_state.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/widgets/plan_templates_tab.h"

#include "card_list_driver.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the templates tab in a window against a fake service that records the requests it gets. A
// test sets the service's answers or faults before the request that should meet them, acts through
// the widgets or the tab's own duplicate and remove, then reads back the titles, the notices and
// the requests. Loads, notices and dialogs arrive later, so checks on them first wait with
// waitUntil. The tests count on the fake list's order, where index 1 is "Protocolo Botox", id
// 6601, and index 2 is "Clareamento em consultório", id 6602.
class PlanTemplatesTest : public ScreenTest
{
protected:
    // session() runs before the tab is made, so it is in place for the first load. The wait uses
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value; a caller
    // gets the tab even if it never became ready.
    PlanTemplatesTab* openTab()
    {
        session();
        auto* tab = show(new PlanTemplatesTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    static QStringList titles(PlanTemplatesTab* tab)
    {
        QStringList shown;
        for (const QJsonObject& planTemplate : tab->shownTemplates())
            shown.append(planTemplate.value(u"title").toString());
        return shown;
    }
};

} // namespace

TEST_F(PlanTemplatesTest, ListsTemplatesNewestFirstAndSearchesTitleAndDescription)
{
    PlanTemplatesTab* tab = openTab();
    // The service is asked for templates alone, so the tab does not pick them out of all plans
    // itself.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").back().query.queryItemValue("templates_only"), u"1");
    EXPECT_EQ(titles(tab), (QStringList { "Manutenção ortodôntica", "Protocolo Botox", "Clareamento em consultório" }));
    grabToPng(&window(), "plan_templates");
    // "PELE" is in no title shown, so that match comes from the description and ignores case.
    // "manutencao" finds nothing: accents count. It comes last because the checks after the loop
    // need the search left without matches.
    const struct
    {
        const char* query;
        QStringList titles;
    } searches[] = {
        { "botox", { "Protocolo Botox" } },
        { "PELE", { "Manutenção ortodôntica" } },
        { "manutencao", {} },
    };
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("planTemplatesSearch"));
    // The chip is looked up again at each call, and a missing chip counts the same as a hidden
    // one.
    const auto clearChip = [tab] {
        auto* chip = tab->findChild<QWidget*>(QStringLiteral("filterBarClearFilters"));
        return chip && chip->isVisible();
    };
    EXPECT_FALSE(clearChip()) << "offered only while a search is set";
    for (const auto& c : searches) {
        retype(search, QString::fromLatin1(c.query));
        settleLayouts();
        EXPECT_EQ(titles(tab), c.titles) << c.query;
        EXPECT_EQ(shows(tab, QStringLiteral("Nenhum modelo encontrado")), c.titles.isEmpty()) << c.query;
        EXPECT_TRUE(clearChip()) << c.query;
    }
    EXPECT_TRUE(search->isVisible()) << "what was typed stays in sight";
    // Nothing found still offers a new template, and the bar's chip empties the search.
    auto* noMatch = tab->findChild<EmptyState*>(QStringLiteral("planTemplatesNoMatch"));
    ASSERT_TRUE(noMatch);
    ASSERT_TRUE(noMatch->action());
    EXPECT_EQ(static_cast<QPushButton*>(noMatch->action())->text(), QStringLiteral("Novo plano"));
    EXPECT_EQ(noMatch->iconName(), QStringLiteral("content_copy"));
    grabToPng(&window(), "plan_templates_no_match");
    ASSERT_TRUE(click(tab, QStringLiteral("Limpar filtros")));
    settleLayouts();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(clearChip());
    EXPECT_EQ(titles(tab).size(), 3);
    EXPECT_FALSE(shows(tab, QStringLiteral("Nenhum modelo encontrado")));
}

// The date is the clinic's (UTC−3 here): 01:00 UTC on the 5th is still the 4th there.
TEST_F(PlanTemplatesTest, TheLineShowsOnlyThePartsATemplateHas)
{
    session();
    // Parts that are absent, empty, zero or not a date are left out together with their separator,
    // so the third case gives an empty line. The session count has no singular ("1 sessões"), and
    // a template without validity_months takes its duration from the protocol.
    const struct
    {
        QJsonObject planTemplate;
        const char* line;
    } cases[] = {
        { { { "description", "Pele" }, { "total_sessions", 10 }, { "validity_months", 6 },
              { "created_at", "2025-03-05T01:00:00Z" } },
            "Pele · 10 sessões · 6 meses de validade · 04/03/2025" },
        { { { "total_sessions", 1 } }, "1 sessões" },
        { { { "description", "" }, { "total_sessions", 0 }, { "created_at", "ontem" } }, "" },
        { { { "protocol", QJsonObject { { "duration_unit", "weeks" }, { "duration_weeks", 12 } } } },
            "12 semanas de validade" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(planTemplateLine(c.planTemplate), QString::fromUtf8(c.line))
            << planTemplateLine(c.planTemplate).toStdString();
    // Spaces around the reason do not count: nine digits padded to thirteen characters fail, ten
    // digits pass.
    EXPECT_FALSE(planDeletionReasonIsEnough(QStringLiteral("  123456789  ")));
    EXPECT_TRUE(planDeletionReasonIsEnough(QStringLiteral(" 1234567890 ")));
}

// A copy whose answer was lost may exist: told as unconfirmed, the list read again shows it, and duplicating
// the same template again sends the first key, so the service keeps one copy.
TEST_F(PlanTemplatesTest, ACopyWhoseAnswerIsLostIsRetriedUnderItsKey)
{
    PlanTemplatesTab* tab = openTab();
    // Kept from before the copy exists, so the second duplicate is for the same template even if
    // the new copy moves the rows.
    const QJsonObject botox = tab->shownTemplates().at(1);
    // The service does the work and the answer is then dropped, so the copy is made but the tab
    // cannot know it.
    service().injectFault("POST", "/v1/treatment-plans/{id}/duplicate", { FakeFault::Kind::dropAfterWork });
    tab->duplicate(botox);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return titles(tab).contains(QStringLiteral("Protocolo Botox (cópia)")); }))
        << "the list read again shows the copy the service made";
    tab->duplicate(botox);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Modelo duplicado")); }));
    // The list is read again after the copy; counting titles before it is ready could miss a
    // second copy.
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(titles(tab).count(QStringLiteral("Protocolo Botox (cópia)")), 1) << "one copy";
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/treatment-plans/6601/duplicate"));
    // Both requests did reach the service. One copy is thus the work of the shared key, and not of
    // a second press that was never sent.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.back(), keys.front());
}

// A double click on Duplicar while the copy is being made makes one copy; its button stays faded meanwhile.
TEST_F(PlanTemplatesTest, ASecondDuplicateWhileTheCopyIsMadeSendsNothing)
{
    // The answer never comes, so the copy stays in progress for the whole test. It is set before
    // the tab opens, ahead of any press.
    service().replace("POST", "/v1/treatment-plans/{id}/duplicate", FakeAnswer::hanging());
    PlanTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("planTemplatesCards"));
    ASSERT_TRUE(cards);
    // Card parts are clicked by their position, so the layout has to be settled first.
    settleLayouts();
    // The second button from the right of "Protocolo Botox" duplicates.
    ASSERT_TRUE(clickCardPart(*cards, 1, RecordCardDelegate::Part::button, 1));
    // Waiting for the first request makes sure the next click falls while the copy is being made.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/treatment-plans/6601/duplicate").size() == 1; }));
    EXPECT_FALSE(clickCardPart(*cards, 1, RecordCardDelegate::Part::button, 1)) << "faded while the copy is made";
    // The tab itself refuses it too, whoever asks.
    tab->duplicate(tab->shownTemplates().at(1));
    // Another template's copy goes out at once; by the time it arrives the presses above would have too.
    const QString other = QStringLiteral("/v1/treatment-plans/%1/duplicate")
                              .arg(tab->shownTemplates().at(2).value(u"id").toVariant().toString());
    tab->duplicate(tab->shownTemplates().at(2));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", other).size() == 1; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/6601/duplicate").size(), 1u);
}

// The deletion is sent from its dialog: while it travels the dialog stays, locked, and the template's delete
// button is off; a refusal keeps the dialog open with the reason typed, and pressing again sends it.
TEST_F(PlanTemplatesTest, ADeletionIsSentFromItsDialogWhichARefusalKeepsOpenWithTheReason)
{
    using namespace std::chrono_literals;
    // The refusal is held back for 3.5 seconds, which leaves time to look at the locked dialog and
    // the faded button while the request is still out.
    service().replace("DELETE", "/v1/treatment-plans/6601",
        FakeAnswer::json(QJsonObject { { "message", "Modelo em uso" } }, 422).after(3500ms));
    PlanTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("planTemplatesCards"));
    ASSERT_TRUE(cards);
    const QJsonObject botox = tab->shownTemplates().at(1);
    ASSERT_EQ(botox.value(u"id").toVariant().toString(), u"6601");
    tab->remove(botox);
    // The dialog may be deleted once it closes. QPointer then turns null, which the closing wait
    // further down accepts as closed.
    QPointer<AppFormDialog> dialog;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("planReasonField"));
    type(reason, QStringLiteral("Lançado em duplicidade"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir")));
    // The checks on the locked dialog make sense only once the request is on its way, hence this
    // wait.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("DELETE", "/v1/treatment-plans/6601").size() == 1; }));
    EXPECT_TRUE(dialog->isVisible()) << "open until the service took it";
    EXPECT_FALSE(button(dialog, QStringLiteral("Cancelar"))->isEnabled());
    settleLayouts();
    // The row is looked up by its record, so the check does not rely on the template still being
    // second.
    const int row = int(tab->shownTemplates().indexOf(botox));
    ASSERT_GE(row, 0);
    // A faded button is no button to click: only Duplicar is left.
    EXPECT_FALSE(cardPartPoint(*cards, row, RecordCardDelegate::Part::button, 1)) << "off while it travels";

    ASSERT_TRUE(waitUntil([&] { return dialog && noticesOn(*dialog).join(u'|').contains("Modelo em uso"); }));
    ASSERT_TRUE(dialog && dialog->isVisible());
    // The wait above accepts the words anywhere in a notice; this asks for a notice that is
    // exactly them, with nothing added.
    EXPECT_TRUE(noticesOn(*dialog).contains(QStringLiteral("Modelo em uso"))) << "in the service's words alone";
    EXPECT_EQ(reason->toPlainText(), QStringLiteral("Lançado em duplicidade")) << "the reason typed stays";
    EXPECT_FALSE(notices().contains(QStringLiteral("Modelo excluído")));
    // The accepting answer has to be in place before the second press, or the same refusal would
    // come back.
    service().replace("DELETE", "/v1/treatment-plans/6601", FakeAnswer::empty());
    // The button comes back once the refusal has been handled; a click before that would do
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Excluir"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Modelo excluído")); }));
    const auto deletes = service().requestsTo("DELETE", "/v1/treatment-plans/6601");
    ASSERT_EQ(deletes.size(), 2u);
    // The second request carries the reason typed at the start, which was not typed again.
    EXPECT_EQ(deletes.back().json().toObject(), (QJsonObject { { "justification", "Lançado em duplicidade" } }));
}

TEST_F(PlanTemplatesTest, DuplicatesAndDeletesWithAReasonOfTenCharacters)
{
    PlanTemplatesTab* tab = openTab();
    // This is a copy of the list, so index 2 still means "Clareamento em consultório" after the
    // duplicate has joined the tab's own list.
    const JsonList shown = tab->shownTemplates();
    tab->duplicate(shown.at(1));
    ASSERT_TRUE(waitUntil([&] { return titles(tab).contains(QStringLiteral("Protocolo Botox (cópia)")); }));
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/treatment-plans/6601/duplicate").front().json().toObject(), QJsonObject());
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo duplicado")));
    // A refused copy says what the service said, or "Erro ao duplicar." when it said nothing.
    const std::pair<QJsonObject, const char*> refusals[]
        = { { QJsonObject { { "message", "Limite de modelos" } }, "Limite de modelos" }, { {}, "Erro ao duplicar." } };
    for (const auto& [answer, notice] : refusals) {
        service().replace("POST", "/v1/treatment-plans/{id}/duplicate", FakeAnswer::json(answer, 422));
        // Notices from earlier steps are still listed, so the wait is for one newer than this mark
        // and not just for any notice.
        const int before = newestNotice();
        tab->duplicate(shown.at(1));
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
        EXPECT_EQ(notices().last(), QString::fromUtf8(notice));
    }

    tab->remove(shown.at(2));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("planReasonField"));
    // Counted without the leading spaces this is nine characters. The next text is added to it,
    // making "duplicados", ten characters and enough.
    type(reason, QStringLiteral("  duplicado"));
    EXPECT_FALSE(button(dialog, QStringLiteral("Excluir"))->isEnabled()) << "nine characters are not enough";
    type(reason, QStringLiteral("s "));
    ASSERT_TRUE(button(dialog, QStringLiteral("Excluir"))->isEnabled());
    click(dialog, QStringLiteral("Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo excluído")); }));
    const auto deletes = service().requestsTo("DELETE", "/v1/treatment-plans/6602");
    ASSERT_EQ(deletes.size(), 1u);
    // The reason is sent trimmed: the spaces typed before and after it are gone.
    EXPECT_EQ(deletes.front().json().toObject(), (QJsonObject { { "justification", "duplicados" } }));
    ASSERT_TRUE(waitUntil([&] { return !titles(tab).contains(QStringLiteral("Clareamento em consultório")); }));
}

TEST_F(PlanTemplatesTest, OnACompactWindowTheTilesDropTheAvatarAndChevronAndKeepBothButtons)
{
    PlanTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("planTemplatesCards"));
    ASSERT_TRUE(cards);
    // Reads the look from the card delegate's content and not from pixels: the avatar circle, and
    // the icon at the end of the first record's tile, which is empty when there is no chevron.
    const auto looks = [cards](bool circle, const QString& trailing) {
        const RecordCardContent& content = cards->delegate()->content();
        const QJsonObject first = cards->model()->record(0);
        return content.circle == circle && content.trailingIcon(first) == trailing;
    };
    // The wide look is confirmed first, so the change seen at 480 is the resize's doing.
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] { return looks(true, QStringLiteral("chevron_right")); }));
    resizeWindow(480, 700);
    ASSERT_TRUE(waitUntil([&] { return looks(false, QString()); }));
    // The tiles change within the resize; the header and the search are laid out when the event loop turns.
    QCoreApplication::processEvents();
    settleLayouts();
    grabToPng(&window(), "plan_templates_compact");
    // Counted from the right: the rightmost is "Excluir modelo".
    ASSERT_TRUE(clickCardPart(*cards, 0, RecordCardDelegate::Part::button, 0));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    click(dialog, QStringLiteral("Cancelar"));
    // Widening the window again has to bring the avatar and the chevron back.
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] { return looks(true, QStringLiteral("chevron_right")); }));
}

TEST_F(PlanTemplatesTest, AFailedReloadShowsItsErrorUnderTheSearch)
{
    PlanTemplatesTab* tab = openTab();
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("planTemplatesSearch"));
    retype(search, QStringLiteral("botox"));
    // Replaced after the tab has loaded, so the first load succeeds and the refresh is what fails.
    service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    auto* refresh = tab->findChild<QAbstractButton*>(QStringLiteral("planTemplatesRefresh"));
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->toolTip(), u"Atualizar");
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The text waited for is the tab's own sentence, not the "Falhou" carried by the answer.
    ASSERT_TRUE(waitUntil([&] { return shows(tab, QStringLiteral("Não foi possível carregar os modelos.")); }));
    settleLayouts();
    EXPECT_TRUE(search->isVisible()) << "the search stays above the error";
    // The failed reload must not cost the user the search typed before it.
    EXPECT_EQ(search->text(), u"botox");
    grabToPng(&window(), "plan_templates_reload_failed");
}
