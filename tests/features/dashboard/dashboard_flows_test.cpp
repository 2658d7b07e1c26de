// What a user does on the dashboard: arranging the cards, choosing shortcuts, opening a key figure,
// acting on an appointment, choosing alerts, dismissing a campaign, changing a chart's period; and the
// answers that arrive late or fail.

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/reorder_handle_list.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/appointment_detail/agenda_status_chip_view.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/services/dashboard_layout_notifier.h"
#include "features/dashboard/services/quick_access_notifier.h"
#include "features/dashboard/widgets/dashboard_alert_row.h"
#include "features/dashboard/widgets/dashboard_alerts_card.h"
#include "features/dashboard/widgets/dashboard_card_grid.h"
#include "features/dashboard/widgets/dashboard_chart_card.h"
#include "features/dashboard/widgets/dashboard_chart_view.h"
#include "features/dashboard/widgets/drilldown_items_dialog.h"
#include "features/dashboard/widgets/quick_access_section.h"
#include "features/team_chat/support_ticket_launcher.h"

#include "answered.h"
#include "dashboard_screen_fixture.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the dashboard as a user would and checks both what is drawn and what reaches a fake
// service. A test opens the screen or a dialog, acts by mouse, keyboard or notifier call, then
// polls a condition, since answers and grid rebuilds land later. Replaced answers and injected
// faults must be in place before the action that sends the request. Dialogs are looked up by
// object name among the top-level windows, cards and buttons by name under the screen. A pointer
// taken before a redraw may be stale after it, so tests look widgets up again or hold them in a
// QPointer.
template <typename T> T* dashboardNamed(QWidget* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
}

// A failed ASSERT in here ends this helper and not the test that called it, so a caller that
// depends on the click goes on and has to check its effect. The guarded pointer turns a widget
// deleted during the wait into a failed wait instead of a use of freed memory.
void dashboardClick(QWidget* widget)
{
    ASSERT_TRUE(widget);
    // A user clicks what is drawn: on a loaded machine the grid may not have given the card its size yet, and a
    // click on an empty rectangle reaches no button.
    const QPointer<QWidget> target(widget);
    ASSERT_TRUE(waitUntil([&target] { return target && target->isVisible() && !target->size().isEmpty(); }));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Skips hidden windows of the same name, so a null result also serves as the sign that a dialog
// has closed. As it looks once and does not wait, callers poll it through waitUntil after the
// action that opens the dialog. A visible window of that name that is no QDialog gives null too.
QDialog* dashboardOpenDialog(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// Opens the alert settings and switches off the expiring-stock alerts; the dialog, or null when it did not
// come with its switches.
QDialog* switchOffExpiringStockAlerts(QWidget* screen)
{
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("alertsSettings")));
    QDialog* dialog = nullptr;
    AppSwitch* expiring = nullptr;
    // Both pointers are looked up again at each poll, because the dialog can be open before its
    // switches are there. The wait ends once the switch itself is found, which implies that the
    // dialog was found as well.
    if (!waitUntil([&dialog, &expiring] {
            dialog = dashboardOpenDialog(QStringLiteral("dashboardAlertSettingsDialog"));
            expiring = dialog ? dialog->findChild<AppSwitch*>(QStringLiteral("alertSwitch_expiring_stock")) : nullptr;
            return expiring != nullptr;
        }))
        return nullptr;
    // The click toggles, so it switches the alerts off because they start switched on; a test that
    // had already turned this type off would turn it on again here.
    dashboardClick(expiring);
    return dialog;
}

// Keeps the order of the array, which the order and shortcut tests depend on. A missing key or a
// value that is no array reads as an empty list, and an entry that is no string becomes an empty
// text.
QStringList dashboardTexts(const QJsonValue& list)
{
    QStringList texts;
    for (const QJsonValue& item : list.toArray())
        texts << item.toString();
    return texts;
}

// The drilldown of one pending confirmation (appointment 41), open over `screen`.
struct ConfirmationDrilldown
{
    // The task of the dialog's show call, held beside the widgets found in that dialog so that the
    // caller owns it for as long as it works with them.
    QCoro::Task<std::optional<bool>> shown;
    QDialog* dialog = nullptr;
    QAbstractButton* send = nullptr;
};

ConfirmationDrilldown openConfirmationDrilldown(QWidget* screen)
{
    DrilldownInputs inputs;
    inputs.iconName = QStringLiteral("campaign");
    inputs.title = QStringLiteral("Confirmações pendentes");
    // The appointment id ends up in the request's path: 41 makes the button post to
    // /v1/appointments/41/send-confirmation, the path the tests prepare before they click. The
    // label is also what the button is found by below, so the two texts must stay the same.
    const QJsonObject send { { "kind", "send_confirmation" }, { "appointment_id", 41 },
        { "label", QString::fromUtf8("Enviar confirmação") }, { "button", "text" } };
    inputs.items = { QJsonObject { { "label", "Ana Souza" }, { "actions", QJsonArray { send } } } };
    // Showing the dialog starts with the first member; the two pointers begin as null and are
    // filled in as the widgets appear.
    ConfirmationDrilldown opened { DrilldownItemsDialog::show(screen, inputs) };
    // An EXPECT and not an ASSERT, since a function that returns a value cannot use ASSERT. The
    // code therefore goes on after a failed wait, which is why the dialog is checked for null
    // before its buttons are searched. The condition both stores the pointer and tests it.
    EXPECT_TRUE(
        waitUntil([&opened] { return (opened.dialog = dashboardOpenDialog(QStringLiteral("drilldownItemsDialog"))); }));
    if (opened.dialog) {
        for (QAbstractButton* candidate : opened.dialog->findChildren<QAbstractButton*>())
            if (candidate->text() == QString::fromUtf8("Enviar confirmação"))
                opened.send = candidate;
    }
    return opened;
}

// The same bundle for a status action, with the pill in place of the send button. The dialog and
// the chip stay null when they are not found, so callers assert both before using them.
struct StatusDrilldown
{
    // The dialog's answer, which arrives after it closes and holds true when something was
    // changed. A test that wants it moves the task out, so it can be read one time.
    QCoro::Task<std::optional<bool>> shown;
    QDialog* dialog = nullptr;
    AgendaStatusChip* chip = nullptr;
};

// One item whose status pill stands at "confirmed", for appointment 7.
StatusDrilldown openStatusDrilldown(QWidget* screen)
{
    DrilldownInputs inputs;
    inputs.iconName = QStringLiteral("event_available");
    inputs.title = QStringLiteral("Pacientes sem confirmação");
    // Starting from "confirmed" makes the pill read "Confirmado" and makes a pick of that same
    // entry a change to nothing. Appointment 7 leads to PUT /v1/appointments/7, which the tests
    // count.
    const QJsonObject status { { "kind", "status" }, { "status", "confirmed" }, { "appointment_id", 7 } };
    inputs.items = { QJsonObject { { "label", "Ana Souza" }, { "actions", QJsonArray { status } } } };
    StatusDrilldown opened { DrilldownItemsDialog::show(screen, inputs) };
    EXPECT_TRUE(
        waitUntil([&opened] { return (opened.dialog = dashboardOpenDialog(QStringLiteral("drilldownItemsDialog"))); }));
    if (opened.dialog)
        opened.chip = opened.dialog->findChild<AgendaStatusChip*>(QStringLiteral("drilldownStatusChip"));
    return opened;
}

// Stores the layout it is sent and answers it, as the user's, 3 s later.
void storeLayoutSavesLate(FakeService& service, std::shared_ptr<QJsonObject> stored)
{
    // The handler shares ownership of the stored object with the test, so another handler, such as
    // the one for the reset, can clear the same object. The layout is recorded when the request is
    // handled, before the delay: the service already holds it while its answer is still
    // travelling.
    service.replace("PUT", "/v1/dashboard/layout", [stored](const RecordedRequest& request) {
        *stored = request.json().toObject();
        QJsonObject layout = *stored;
        // The tests take a source of "user" in the notifier's state as the sign that a saved
        // layout was accepted, so the answer has to carry it beside the layout that was sent.
        layout.insert("source", "user");
        return FakeAnswer::json(layout).after(std::chrono::milliseconds(3000));
    });
}

// Two cards hidden one after the other, so the second save waits behind the first, then a reset.
QCoro::Task<> hideTwoThenReset(DashboardLayoutNotifier& notifier)
{
    notifier.hide(QStringLiteral("alerts"));
    notifier.hide(QStringLiteral("quick_access"));
    // The reset's task is handed back without being awaited here. Callers keep it in a local
    // variable while they watch the requests and the state, so the two hides and the reset are
    // issued back to back.
    return notifier.resetToDefault();
}

} // namespace

// Follows one card out of the page and back: its hide button leads to a first PUT naming it as
// hidden, and picking it in the dialog of hidden cards leads to a second PUT and draws it again.
TEST_F(DashboardScreenTest, HidingACardSavesTheLayoutAndTheHiddenListBringsItBack)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Arraste os cards para reordenar ou oculte os que não quiser ver.")));
    grabToPng(&window(), QStringLiteral("dashboard_edit_mode"));
    // A card's hide button sits inside its corner, clear of the card's edges.
    auto* figure = dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_active_patients"));
    auto* hideFigure = dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_kpi_active_patients"));
    // Mapped through global coordinates, so it holds whether or not the button is a child of the
    // figure. The point is the button's last pixel at the top right, hence the width minus one
    // below: in a figure 200 wide a corner at x 191 leaves 199 - 191 = 8 and just passes.
    const QPoint corner = figure->mapFromGlobal(hideFigure->mapToGlobal(hideFigure->rect().topRight()));
    EXPECT_GE(corner.y(), 8);
    EXPECT_GE(figure->width() - 1 - corner.x(), 8);
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_alerts")));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/layout").size() == 1; }));
    const QJsonObject body = service().requestsTo("PUT", "/v1/dashboard/layout").front().json().toObject();
    EXPECT_EQ(dashboardTexts(body.value(u"hidden")), QStringList { "alerts" });
    // The save carries the whole arrangement and not just the card that changed, so the order is
    // sent along with the hidden list.
    EXPECT_EQ(dashboardTexts(body.value(u"order")).size(), 17);
    // A recorded request says nothing about its answer yet. The state's source turns to "user"
    // when the saved layout has come back, and the page is looked at after that.
    ASSERT_TRUE(waitUntil([this] { return layout().state().source == u"user"; }));
    settle();
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("dashboardAlertsCard")));
    auto* hidden = dashboardNamed<QAbstractButton>(screen, QStringLiteral("dashboardHiddenButton"));
    EXPECT_EQ(hidden->text(), u"1 card oculto");
    // QIcon has no comparison of its own, so both icons are drawn at 18 px and their images
    // compared. That checks the mark and its colour together.
    EXPECT_EQ(hidden->icon().pixmap(18).toImage(), themedIcon(u"visibility", appColors().sage700).pixmap(18).toImage());
    QAbstractButton* reset = button(screen, QString::fromUtf8("Voltar ao padrão"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->icon().pixmap(18).toImage(), themedIcon(u"restart_alt", appColors().sage700).pixmap(18).toImage());
    grabToPng(reset->parentWidget(), QStringLiteral("dashboard_edit_panel"));
    dashboardClick(hidden);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardHiddenCards"))); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Alertas")));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/layout").size() == 2; }));
    settle();
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("dashboardAlertsCard")));
}

// With every card hidden the page says so and offers them back, in and outside edit mode.
TEST_F(DashboardScreenTest, HidingTheLastCardLeavesTheWayToRestoreThem)
{
    DashboardScreen* screen = open();
    const QStringList offered = screen->offeredCards();
    // The cards after the first are hidden through the notifier, which leaves one card on the page
    // for its own hide button. With three offered cards a, b and c this hides b and c, and the
    // button then hides a.
    for (const QString& id : offered.mid(1))
        layout().hide(id);
    settle();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_") + offered.first()));
    settle();
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("dashboardCardGrid")));
    auto* empty = dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEmptyGrid"));
    EXPECT_TRUE(shows(empty, QString::fromUtf8("Nenhum card visível")));
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    // Looked up again after edit mode was left, since the page may have been drawn anew and the
    // earlier pointer would then point to a deleted widget.
    empty = dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEmptyGrid"));
    grabToPng(&window(), QStringLiteral("dashboard_empty_grid"));
    QLabel* text = nullptr;
    for (QLabel* label : empty->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Personalize o dashboard para restaurar cards ocultos."))
            text = label;
    }
    ASSERT_TRUE(text);
    QAbstractButton* restore = button(empty, QStringLiteral("Restaurar cards"));
    ASSERT_TRUE(restore);
    // Both positions are mapped into the same box, the text's by its bottom edge and the button's
    // by its top. A text that ends at y 120 needs the button at 136 or lower.
    EXPECT_GE(restore->mapTo(empty, QPoint()).y() - text->mapTo(empty, QPoint(0, text->height())).y(), 16);
    dashboardClick(restore);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardHiddenCards"))); }));
    // The entries are counted by their name's prefix and must match the number of offered cards,
    // which shows that the ones hidden through the notifier are listed beside the one hidden by
    // its button.
    EXPECT_EQ(dialog->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^hiddenCard_"))).size(),
        offered.size());
    ASSERT_TRUE(click(dialog, QStringLiteral("Restaurar todos")));
    // The saves go one at a time: the last one sends every card shown again.
    ASSERT_TRUE(waitUntil([this] {
        const auto saves = service().requestsTo("PUT", "/v1/dashboard/layout");
        // Polls what the last save says rather than how many there were, because the number of
        // queued saves is not what is tested. The check for an empty list comes first, as there is
        // no last request before the first save.
        return !saves.empty() && dashboardTexts(saves.back().json().toObject().value(u"hidden")).isEmpty();
    }));
    settle();
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("dashboardCardGrid")));
}

// Calls the grid's drop directly, so the mouse gesture is not part of this test. It covers what
// follows a drop: the blocks are flattened into one list of card ids and that list is stored.
TEST_F(DashboardScreenTest, DroppingABlockStoresTheNewOrder)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    auto* grid = dashboardNamed<DashboardCardGrid>(screen, QStringLiteral("dashboardCardGrid"));
    const QList<QStringList> blocks = grid->blocks();
    ASSERT_EQ(blocks.size(), 6);
    // The quick-access block (fourth) dropped at the top.
    grid->dropBlock(3, 0);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/dashboard/layout").empty(); }));
    const QStringList order
        = dashboardTexts(service().requestsTo("PUT", "/v1/dashboard/layout").back().json().toObject().value(u"order"));
    EXPECT_EQ(order.first(), u"quick_access");
    // The block that was at the top now comes right after the dropped one. The slice starts at the
    // second entry, so its first element is the entry at index 1 of the stored order.
    EXPECT_EQ(order.mid(1, 9).first(), u"kpi_active_patients");
}

// Both cards are hidden in a row while the first save's failure is still 300 ms away, so the
// second save has to wait for it. That second body must name both cards, because a save sends the
// state as it stands then and not the latest difference.
TEST_F(DashboardScreenTest, LayoutSavesGoOneAtATimeAndTheNewestStateWins)
{
    int puts = 0;
    service().replace("PUT", "/v1/dashboard/layout", [&puts](const RecordedRequest& request) {
        // The first save fails late; the one after it succeeds.
        if (++puts == 1)
            return FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500).after(std::chrono::milliseconds(300));
        QJsonObject layout = request.json().toObject();
        layout.insert("source", "user");
        return FakeAnswer::json(layout);
    });
    DashboardScreen* screen = open();
    layout().hide(QStringLiteral("alerts"));
    layout().hide(QStringLiteral("quick_access"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/layout").size() == 2; }));
    ASSERT_TRUE(waitUntil([this] { return layout().state().source == u"user"; }));
    const auto saves = service().requestsTo("PUT", "/v1/dashboard/layout");
    EXPECT_EQ(dashboardTexts(saves[0].json().toObject().value(u"hidden")), QStringList { "alerts" });
    // The hidden cards are kept as a set, whose order is not defined, so the list is sorted before
    // it is compared.
    QStringList second = dashboardTexts(saves[1].json().toObject().value(u"hidden"));
    second.sort();
    EXPECT_EQ(second, QStringList({ "alerts", "quick_access" }));
    // The late failure of the older save left no local copy behind the stored layout.
    EXPECT_FALSE(readProvider(preferencesProvider).contains(*layout().localKey()));
    EXPECT_EQ(layout().state().hidden, QSet<QString>({ "alerts", "quick_access" }));
    Q_UNUSED(screen);
}

// A copy kept after a failed save stands for the layout of that moment: once the user goes back to the default, it
// is no longer handed to the service at the next load.
TEST_F(DashboardScreenTest, GoingBackToTheDefaultDropsTheCopyOfAnEarlierFailedSave)
{
    // The first save fails and leaves a copy in the preferences, the second one succeeds, and
    // later requests of this kind would be counted too. The count is what shows at the end that
    // the old copy was not sent again.
    int puts = 0;
    service().replace("PUT", "/v1/dashboard/layout", [&puts](const RecordedRequest& request) {
        if (++puts == 1)
            return FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500);
        QJsonObject layout = request.json().toObject();
        layout.insert("source", "user");
        return FakeAnswer::json(layout);
    });
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_alerts")));
    // The stored copy is the visible effect of the failed save. Waiting for it makes sure that the
    // failure has been dealt with before the next card is hidden.
    ASSERT_TRUE(waitUntil([this] { return readProvider(preferencesProvider).contains(*layout().localKey()); }));
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_quick_access")));
    ASSERT_TRUE(waitUntil([this] { return layout().state().source == u"user"; }));
    settle();
    QAbstractButton* reset = button(screen, QString::fromUtf8("Voltar ao padrão"));
    ASSERT_TRUE(reset);
    dashboardClick(reset);
    // The second press follows the first with no wait for the reset's answer, so the two act as a
    // double click. A single DELETE must come of them.
    QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
    ASSERT_TRUE(waitUntil([this] { return layout().state().hidden.isEmpty(); }));
    settle();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/dashboard/layout").size(), 1u) << "a double click resets once";
    EXPECT_FALSE(readProvider(preferencesProvider).contains(*layout().localKey()));
    // The page has read the layout before, so the number of reads is noted and the wait looks for
    // a higher one. Otherwise an earlier read would satisfy it and the checks below would run too
    // soon.
    const size_t reads = service().requestsTo("GET", "/v1/dashboard/layout").size();
    layout().load();
    ASSERT_TRUE(
        waitUntil([this, reads] { return service().requestsTo("GET", "/v1/dashboard/layout").size() > reads; }));
    settle();
    // One failed and one accepted save make two. A copy still kept after the reset would have been
    // sent during the load and raised this to three.
    EXPECT_EQ(puts, 2) << "nothing handed over";
    EXPECT_TRUE(layout().state().hidden.isEmpty());
}

// The reset may have been done when its answer is lost: that is said as unknown, and the layout the service
// holds is read again rather than the old one kept on screen.
TEST_F(DashboardScreenTest, AResetWhoseAnswerIsLostIsToldAsUnknownAndTheLayoutIsReadAgain)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardHide_alerts")));
    ASSERT_TRUE(waitUntil([this] { return layout().state().source == u"user"; }));
    QAbstractButton* reset = nullptr;
    // The button is searched for again at each poll, as the page may still be redrawing after the
    // card went, and it must be visible before the fault is set up and the button is pressed.
    ASSERT_TRUE(waitUntil([&reset, screen] {
        reset = button(screen, QString::fromUtf8("Voltar ao padrão"));
        return reset && reset->isVisible();
    }));
    // With this fault the service does the reset and the client gets no answer, so the client
    // cannot tell success from failure. It is injected after the hide was saved, right before the
    // click, so that it meets the reset.
    service().injectFault("DELETE", "/v1/dashboard/layout", FakeFault { FakeFault::Kind::dropAfterWork });
    const size_t reads = service().requestsTo("GET", "/v1/dashboard/layout").size();
    dashboardClick(reset);
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(window()).join(u'|').toStdString();
    EXPECT_FALSE(
        noticesOn(window()).contains(QString::fromUtf8("Não deu para voltar ao padrão agora. Tente de novo.")));
    ASSERT_TRUE(
        waitUntil([this, reads] { return service().requestsTo("GET", "/v1/dashboard/layout").size() > reads; }));
    // The empty hidden list with a source other than "user" is what the service holds after the
    // reset. Seeing it in the state shows that the second read was used and not just sent.
    ASSERT_TRUE(waitUntil([this] { return layout().state().hidden.isEmpty() && layout().state().source != u"user"; }));
    // A request whose outcome is unknown must not be repeated by itself; the layout is read again
    // instead.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/dashboard/layout").size(), 1u);
}

// Changes saved one after the other while a reset travels: the one still waiting is not sent after the reset,
// so the service ends on the default layout the page shows.
TEST_F(DashboardScreenTest, AChangeWaitingToBeSavedDoesNotUndoAResetSentAfterIt)
{
    using namespace std::chrono_literals;
    // No screen is opened here. With the session ready the notifier is used directly, so the
    // requests come from the three calls of the helper and from the notifier's own load.
    session();
    auto stored = std::make_shared<QJsonObject>();
    storeLayoutSavesLate(service(), stored);
    // Clears the object that the save handler writes, at the moment the reset is handled and not
    // when its answer arrives 4 s later. A save handled after the reset would fill the object
    // again, which the last check would see.
    service().replace("DELETE", "/v1/dashboard/layout", [stored](const RecordedRequest&) {
        *stored = QJsonObject();
        return FakeAnswer::json(
            QJsonObject { { "order", QJsonArray() }, { "hidden", QJsonArray() }, { "source", "default" } })
            .after(4000ms);
    });
    DashboardLayoutNotifier& notifier = layout();
    // The first load has to be over before the changes begin, so that its answer does not mix with
    // the saves and the reset under test.
    ASSERT_TRUE(waitUntil([&notifier] { return notifier.state().loaded; }));
    auto reset = hideTwoThenReset(notifier);
    const QString path = QStringLiteral("/v1/dashboard/layout");
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", path).empty(); }));
    ASSERT_TRUE(waitUntil([&notifier] { return notifier.state().hidden.isEmpty(); })) << "the reset is shown";
    // The count of saves is meaningful after the saves sent so far were answered: looked at
    // earlier, a count of one could just mean that the second save was still waiting its turn.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "PUT", path));
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1u) << "the waiting change is not sent after the reset";
    // Both handlers share this object, so it shows what the service would hold at the end,
    // whatever the page displays.
    EXPECT_TRUE(stored->isEmpty()) << "the service keeps the reset";
}

// A refused reset leaves the layout as it was: the change that waited for it is still sent.
TEST_F(DashboardScreenTest, AChangeWaitingBehindARefusedResetIsStillSaved)
{
    using namespace std::chrono_literals;
    session();
    // This test does not read the stored object, but the handler writes through the pointer at
    // each save, so it still needs a real object behind it.
    storeLayoutSavesLate(service(), std::make_shared<QJsonObject>());
    service().replace(
        "DELETE", "/v1/dashboard/layout", FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500).after(4000ms));
    DashboardLayoutNotifier& notifier = layout();
    ASSERT_TRUE(waitUntil([&notifier] { return notifier.state().loaded; }));
    auto reset = hideTwoThenReset(notifier);
    const QString path = QStringLiteral("/v1/dashboard/layout");
    // The first save comes from the first hide and the second is the change that had to wait. The
    // same sequence with an accepted reset ends with one save, so the second one here is owed to
    // the refusal.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 2; }));
    ASSERT_TRUE(waitUntilAllAnswered(service(), "PUT", path));
    const QStringList hidden
        = dashboardTexts(service().requestsTo("PUT", path).back().json().toObject().value(u"hidden"));
    // Compared as sets, since the order in which hidden cards are sent carries no meaning.
    EXPECT_EQ(QSet<QString>(hidden.begin(), hidden.end()), QSet<QString>({ "alerts", "quick_access" }));
    ASSERT_TRUE(waitUntil([&notifier] { return notifier.state().source == u"user"; }));
    EXPECT_EQ(notifier.state().hidden, QSet<QString>({ "alerts", "quick_access" }));
}

// The load's answer takes 300 ms and names another card as hidden. A change made meanwhile is
// newer than that answer, so the answer must not replace it.
TEST_F(DashboardScreenTest, ALayoutLoadBegunBeforeAChangeIsDropped)
{
    session();
    service().replace("GET", "/v1/dashboard/layout",
        FakeAnswer::json(QJsonObject { { "order", QJsonArray() }, { "hidden", QJsonArray { "kpi_commercial" } },
                             { "source", "user" } })
            .after(std::chrono::milliseconds(300)));
    DashboardLayoutNotifier& notifier = layout();
    // Hidden right after the notifier is first used, while the load is still under way. If the
    // late answer were applied, the state would show "kpi_commercial" in place of "alerts".
    notifier.hide(QStringLiteral("alerts"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/dashboard/layout").empty(); }));
    const QString path = QStringLiteral("/v1/dashboard/layout");
    // Without this wait the state would be compared before the old answer came, and the test would
    // pass without having tried anything.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", path)) << "the load's answer came";
    EXPECT_EQ(notifier.state().hidden, QSet<QString> { "alerts" });
}

TEST_F(DashboardScreenTest, ChosenShortcutsAreSavedInOrderAndAFailedSaveBringsTheOldOnesBack)
{
    DashboardScreen* screen = open();
    // Queues the choice that the editor will give, so the click below returns this list without
    // the dialog being worked by hand. It must be queued before the click. The order "fiscal",
    // "agenda" is deliberate input: the save has to keep it.
    answers().answerNext(QStringLiteral("quickAccessEditor"), QStringList { "fiscal", "agenda" });
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("quickAccessEdit")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/dashboard/quick-access").empty(); }));
    EXPECT_EQ(dashboardTexts(
                  service().requestsTo("PUT", "/v1/dashboard/quick-access").back().json().toObject().value(u"items")),
        QStringList({ "fiscal", "agenda" }));
    ASSERT_TRUE(
        waitUntil([screen] { return screen->findChild<QAbstractButton*>(QStringLiteral("quickAccess_fiscal")); }));
    EXPECT_FALSE(screen->findChild<QAbstractButton*>(QStringLiteral("quickAccess_documentos")));

    // Replaced after the first choice was saved and drawn, so the failure meets the second save
    // and there is an earlier choice to fall back to.
    service().replace("PUT", "/v1/dashboard/quick-access", FakeAnswer::json(QJsonObject {}, 500));
    answers().answerNext(QStringLiteral("quickAccessEditor"), QStringList {});
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("quickAccessEdit")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QString::fromUtf8("Não foi possível salvar os atalhos. Tente novamente."));
    }));
    // The failed choice was empty, so a shortcut to "fiscal" on the page can come from the earlier
    // choice and from nowhere else.
    EXPECT_TRUE(screen->findChild<QAbstractButton*>(QStringLiteral("quickAccess_fiscal")));
}

// A save whose answer is lost may be stored: the new shortcuts stay, the notice says the outcome is unknown and
// the shortcuts are read again.
TEST_F(DashboardScreenTest, ShortcutsWhoseSaveLostItsAnswerStayAndAreReadAgain)
{
    DashboardScreen* screen = open();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/dashboard/quick-access").empty(); }));
    // The screen reads the shortcuts when it opens. The wait above lets that read happen first, so
    // a higher count later means a read made after the lost answer.
    const size_t reads = service().requestsTo("GET", "/v1/dashboard/quick-access").size();
    service().injectFault("PUT", "/v1/dashboard/quick-access", FakeFault {});
    answers().answerNext(QStringLiteral("quickAccessEditor"), QStringList { "fiscal" });
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("quickAccessEdit")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && tellsOfLostAnswer(notices().last()); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(
        waitUntil([this, reads] { return service().requestsTo("GET", "/v1/dashboard/quick-access").size() > reads; }));
    settle();
    // Checked after the second read, so this is the list as it came back from the service and not
    // just the choice kept on the page.
    EXPECT_EQ(readProvider(quickAccessProvider).items(), QStringList { "fiscal" }) << "as the service holds it";
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível salvar os atalhos. Tente novamente.")));
}

// In the shortcut editor Alt+Down and Alt+Up move the current row one place, once per press, keeping it current;
// "Salvar" sends the order so made, as after a drag.
TEST_F(DashboardScreenTest, TheShortcutEditorMovesARowByAltAndTheArrows)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("quickAccessEdit")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("quickAccessEditor"))); }));
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("quickAccessList"));
    ASSERT_TRUE(list);
    // Gives the rows' keys from top to bottom as the list shows them. The key is held in the user
    // role of the item, apart from its visible label.
    const auto keys = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->data(Qt::UserRole).toString();
        return shown;
    };
    // Gives the keys of the ticked rows in the order shown, which is the list the editor is
    // expected to send. It must be read while the dialog is open, as it goes through the list
    // widget.
    const auto ticked = [list] {
        QStringList chosen;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                chosen << list->item(row)->data(Qt::UserRole).toString();
        }
        return chosen;
    };
    const QStringList before = keys();
    // The last check reads the second chosen key, so at least two rows have to be ticked before
    // anything is moved.
    ASSERT_GE(ticked().size(), 2);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QStringList expected = before;
    // Moves the first key to the second place: a, b, c becomes b, a, c, the same as one step down
    // in the list.
    expected.move(0, 1);
    EXPECT_EQ(keys(), expected);
    EXPECT_EQ(list->currentRow(), 1) << "the moved row stays current";
    EXPECT_EQ(list->window()->focusWidget(), list);
    // The first press undoes the step down. The second meets a row that is already at the top and
    // must change neither the order nor the current row.
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(keys(), before) << "back, and no further than the top";
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    // Taken after the last move and before "Salvar", so it holds the order that the save has to
    // carry.
    const QStringList chosen = ticked();
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/dashboard/quick-access").empty(); }));
    EXPECT_EQ(dashboardTexts(
                  service().requestsTo("PUT", "/v1/dashboard/quick-access").back().json().toObject().value(u"items")),
        chosen);
    // The row that was first stands second after the last move. This fixes the direction of the
    // move, which a comparison with the list on screen alone would not.
    EXPECT_EQ(chosen.at(1), before.at(0));
}

// In edit mode a block's handle takes the keyboard: Up or Down moves the block one place and stores the order as a
// drop does, the handle of the moved block keeping the keyboard in the grid built again.
TEST_F(DashboardScreenTest, ABlocksHandleMovesItByTheArrowKeys)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    // A function and not a pointer, because a move leads to a grid built again and the earlier one
    // is deleted. The handles are found through it too, so they belong to the grid that is shown
    // at that moment.
    const auto grid
        = [screen] { return dashboardNamed<DashboardCardGrid>(screen, QStringLiteral("dashboardCardGrid")); };
    ASSERT_EQ(grid()->blocks().size(), 6);
    ASSERT_EQ(grid()->blocks().at(3), QStringList { "quick_access" });
    // Counts on the handles being found in the order of the blocks. It gives null when there are
    // fewer handles than asked for, so a poll during a rebuild fails that round instead of reading
    // past the list.
    const auto handleOf = [&](int block) {
        const QList<QWidget*> handles = grid()->findChildren<QWidget*>(QStringLiteral("dashboardDragHandle"));
        return block < handles.size() ? handles.at(block) : nullptr;
    };
    QWidget* handle = handleOf(3);
    ASSERT_TRUE(handle);
    // Tests the Tab bit alone, so a stronger policy that also takes clicks passes as well.
    EXPECT_EQ(handle->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by Tab";
    EXPECT_EQ(handle->accessibleName(), QString::fromUtf8("Mover Acesso rápido"));
    handle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(handle, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return grid()->blocks().at(2) == QStringList { "quick_access" }; }));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/dashboard/layout").empty(); }));
    QStringList order
        = dashboardTexts(service().requestsTo("PUT", "/v1/dashboard/layout").back().json().toObject().value(u"order"));
    // The stored order is one flat list of card ids without block borders, so a move is read from
    // the places of two cards: the moved block now stands before a card of the block it passed.
    EXPECT_LT(order.indexOf(u"quick_access"), order.indexOf(u"plans_final_stretch"));
    ASSERT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == handleOf(2); }))
        << "the keyboard stays on the moved block";

    // The same step with Alt held down must move the block as the plain arrow does. The key goes
    // to whatever has the focus now, since the handle used for the first press belonged to the
    // grid before the move.
    QTest::keyClick(screen->window()->focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == handleOf(3); }));
    EXPECT_EQ(grid()->blocks().at(3), QStringList { "quick_access" });
    QTest::keyClick(screen->window()->focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return grid()->blocks().at(4) == QStringList { "quick_access" }; }));
    ASSERT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == handleOf(4); }));
    // The last save is polled for its content because each move stores an order of its own. The
    // block has to stand after a chart it has just passed, which is not so in the orders saved
    // before.
    ASSERT_TRUE(waitUntil([this] {
        const QStringList stored = dashboardTexts(
            service().requestsTo("PUT", "/v1/dashboard/layout").back().json().toObject().value(u"order"));
        return stored.indexOf(u"quick_access") > stored.indexOf(u"chart_new_patients_6m");
    }));
    // The screen may hold other scroll areas, such as a strip of figures or of bars, so the page's
    // own is taken to be the one whose content contains the grid.
    const QScrollArea* page = nullptr;
    for (const QScrollArea* area : screen->findChildren<QScrollArea*>()) {
        if (area->widget() && area->widget()->isAncestorOf(grid()))
            page = area;
    }
    ASSERT_TRUE(page);
    // The handle's whole rectangle, in the coordinates of the part in view, must lie inside it.
    // The handle is looked up at each poll, so a rebuild during the wait does no harm.
    const auto inSight = [&] {
        const QWidget* moved = handleOf(4);
        const QRect shown(moved->mapTo(page->viewport(), QPoint(0, 0)), moved->size());
        return page->viewport()->rect().contains(shown);
    };
    EXPECT_TRUE(waitUntil(inSight)) << "scrolled into sight";
    grabToPng(&window(), QStringLiteral("dashboard_block_handle_focus"));
}

// Arrow presses that come before the grid is built again each move the block one more place.
TEST_F(DashboardScreenTest, ArrowPressesBeforeTheGridIsBuiltAgainEachMoveTheBlock)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardEdit")));
    settle();
    const auto grid
        = [screen] { return dashboardNamed<DashboardCardGrid>(screen, QStringLiteral("dashboardCardGrid")); };
    ASSERT_EQ(grid()->blocks().at(3), QStringList { "quick_access" });
    // A card of the block at index 1, the last one to be passed on the way up. In the stored order
    // the moved block has to come before it.
    const QString passed = grid()->blocks().at(1).first();
    QWidget* handle = grid()->findChildren<QWidget*>(QStringLiteral("dashboardDragHandle")).value(3);
    ASSERT_TRUE(handle);
    handle->setFocus(Qt::TabFocusReason);
    // Both presses go to the same handle with no wait between them. The second must start from the
    // place the first one gave: 3 to 2, then 2 to 1. Counted from the grid still on screen, both
    // would lead from 3 to 2 and one step would be lost.
    QTest::keyClick(handle, Qt::Key_Up);
    QTest::keyClick(handle, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return grid()->blocks().at(1) == QStringList { "quick_access" }; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto saves = service().requestsTo("PUT", "/v1/dashboard/layout");
        if (saves.empty())
            return false;
        const QStringList order = dashboardTexts(saves.back().json().toObject().value(u"order"));
        return order.indexOf(u"quick_access") < order.indexOf(passed);
    })) << "and the order stored says so";
    // The focus is empty for a moment while the grid is replaced, so it is checked for null before
    // it is compared. The handle is asked for by card id here, which does not depend on the
    // block's place.
    EXPECT_TRUE(waitUntil([&] {
        QWidget* focused = screen->window()->focusWidget();
        return focused && focused == grid()->handleOf(QStringLiteral("quick_access"));
    })) << "the keyboard stays on the moved block";
}

TEST_F(DashboardScreenTest, AKeyFigureOpensItsRecordsAndSearchesAfterAPause)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_open_tasks")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog"))); }));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Ligar para confirmar retorno")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Tarefas sem conclusão da equipe")));
    auto* search = dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch"));
    type(search, QStringLiteral("Rep"));
    // The test's clock moves when it is advanced, so the pause can be measured exactly: after 399
    // ms there is still the one request that opened the list, and the 400th millisecond sends the
    // search.
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_EQ(service().requestsTo("GET", "/v1/dashboard/kpis/open_tasks").size(), 1u);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/dashboard/kpis/open_tasks").size() == 2; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/dashboard/kpis/open_tasks").back().queryValue("q"), u"Rep");
    // "Repor luvas" is listed before the search too, and the list empties while the search loads: wait for
    // the searched answer to replace the list.
    ASSERT_TRUE(waitUntil([dialog] {
        return !shows(dialog, QStringLiteral("Ligar para confirmar retorno"))
            && shows(dialog, QStringLiteral("Repor luvas do consultório 2"));
    }));
    grabToPng(dialog, QStringLiteral("dashboard_kpi_drilldown"));
    // Each test that opens a dialog closes it and lets the events run out before it ends, so
    // nothing is left open behind it.
    dialog->reject();
    settle();
}

// An answer tells of the search it answers: a search's late empty answer, come after the field was cleared,
// says nothing matched, never that the clinic has no patient.
TEST_F(DashboardScreenTest, AKeyFiguresLateAnswerKeepsTheWordsOfItsOwnSearch)
{
    using namespace std::chrono_literals;
    // The answer depends on the search word: without one a patient is listed at once, with one an
    // empty list comes 3 s later. The delay gives the test time to clear the field before the
    // answer arrives.
    service().replace("GET", "/v1/dashboard/kpis/active_patients", [](const RecordedRequest& request) {
        if (request.queryValue("q").isEmpty())
            return FakeAnswer::json(
                QJsonObject { { "items", QJsonArray { QJsonObject { { "label", "Ana Lima" } } } } });
        return FakeAnswer::json(QJsonObject { { "items", QJsonArray {} } }).after(3000ms);
    });
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_active_patients")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog"))); }));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Ana Lima")); }));
    auto* search = dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch"));
    type(search, QStringLiteral("Zeca"));
    clock.advance(400ms);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("GET", "/v1/dashboard/kpis/active_patients").size() == 2; }));
    // Cleared before the answer comes; the next search waits for its pause.
    search->clear();
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Nenhum resultado para a busca.")); }));
    EXPECT_FALSE(shows(dialog,
        QString::fromUtf8("Nenhum paciente cadastrado. Cadastre o primeiro para agendar e abrir o prontuário.")));
    // An empty result of a search leads to the module. Registering a patient is offered for a
    // clinic with none, which this one is not, so that button must be absent.
    EXPECT_TRUE(button(dialog, QString::fromUtf8("Abrir módulo")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Cadastrar paciente")));
    // Clearing the field is a change like typing and waits for the same pause. After it the list
    // without a search is loaded and the patient is back.
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Ana Lima")); }));
    dialog->reject();
    settle();
}

// A search that cannot be loaded says so; the items shown before stay.
TEST_F(DashboardScreenTest, AKeyFiguresFailedSearchSaysSoAndKeepsItsItems)
{
    using namespace std::chrono_literals;
    // The list without a search answers normally, so there are items on screen when the searched
    // request is refused with 503.
    service().replace("GET", "/v1/dashboard/kpis/open_tasks", [](const RecordedRequest& request) {
        if (!request.queryValue("q").isEmpty())
            return FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503);
        return FakeAnswer::json(QJsonObject { { "items", QJsonArray { QJsonObject { { "label", "Repor luvas" } } } } });
    });
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_open_tasks")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog"))); }));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Repor luvas")); }));
    type(dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch")), QStringLiteral("Zeca"));
    clock.advance(400ms);
    // With items on screen the failure is told as a notice and the list stays as it was. When the
    // very first reply fails there is nothing to keep, and the failure is written in the dialog
    // itself.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QString::fromUtf8("Não foi possível carregar os detalhes."));
    })) << notices().join(" | ").toStdString();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Repor luvas")));
    EXPECT_TRUE(dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch"))->isVisible());
    dialog->reject();
    settle();
}

TEST_F(DashboardScreenTest, TodaysAppointmentsFilterAsTypedAndAClickedOrEnteredRowOpensTheAgendasDetail)
{
    DashboardScreen* screen = open();
    auto* list = dashboardNamed<QListView>(screen, QStringLiteral("dashboardAppointmentsList"));
    ASSERT_TRUE(list);
    const QStringList everyone = listedTitles(list);
    ASSERT_GE(everyone.size(), 2) << "the demo day has several appointments";
    // Takes the appointment's record out of the model and turns its status into the label that the
    // row shows, so the test can look for a state without reading painted pixels.
    const auto statusShown = [list](int row) {
        const QJsonObject appointment = list->model()->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject();
        return DashboardOverviewRules::statusLabel(appointment.value(u"status").toString());
    };

    // The filter keeps the rows that match, tells when none does, and brings them all back when cleared.
    auto* filter = dashboardNamed<FilterBarSearchField>(screen, QStringLiteral("dashboardAppointmentsFilter"));
    const QString first = everyone.front();
    // The whole first title is typed, so at least its own row must match. The check for fewer rows
    // than before relies on the demo day having other patients as well.
    type(filter, first);
    settle();
    EXPECT_FALSE(listedTitles(list).isEmpty());
    for (const QString& title : listedTitles(list))
        EXPECT_TRUE(title.contains(first, Qt::CaseInsensitive)) << title.toStdString();
    EXPECT_LT(listedTitles(list).size(), everyone.size());
    retype(filter, QStringLiteral("zzzz"));
    settle();
    EXPECT_TRUE(listedTitles(list).isEmpty());
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Nenhuma consulta corresponde à busca")));
    retype(filter, QString());
    settle();
    EXPECT_EQ(listedTitles(list), everyone);
    EXPECT_FALSE(shows(screen, QString::fromUtf8("Nenhuma consulta corresponde à busca")));

    int scheduled = -1;
    // Stops at the first match, as the condition fails once a row is found. Minus one stays when
    // there is none, and the assertion below ends the test before the row is used.
    for (int row = 0; row < list->model()->rowCount() && scheduled < 0; ++row) {
        if (statusShown(row) == u"Agendada")
            scheduled = row;
    }
    ASSERT_GE(scheduled, 0) << "the demo day has appointments still to come";
    const QModelIndex index = list->model()->index(scheduled, 0);
    // A list view receives its mouse events on the viewport, and the row's rectangle is given in
    // the viewport's coordinates, so the click is sent there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("appointmentDetailDialog"))); }));
    dialog->reject();
    settle();
    // The next part waits for a dialog of the same name. If the first one were still open, that
    // wait would end at once and Enter would be tested by nothing.
    ASSERT_TRUE(waitUntil([] { return !dashboardOpenDialog(QStringLiteral("appointmentDetailDialog")); }));

    list->setFocus();
    list->setCurrentIndex(index);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("appointmentDetailDialog"))); }));
    dialog->reject();
    settle();
}

// The session tells of every operation and re-read: only a user who may see other cards gets other cards.
TEST_F(DashboardScreenTest, ASessionNoticeForTheSameUserKeepsTheCardsAndFocusAndAChangedRightRedrawsThem)
{
    DashboardScreen* screen = open();
    auto* filter = dashboardNamed<FilterBarSearchField>(screen, QStringLiteral("dashboardAppointmentsFilter"));
    ASSERT_TRUE(filter);
    type(filter, QStringLiteral("a"));
    settle();
    // The focus can sit on a child of the search field, so the test asks whether it lies inside
    // the field and then remembers that very widget.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && filter->isAncestorOf(focused));
    // The guarded pointer turns null when the grid is deleted. That makes it the test for a
    // rebuild: it must still be set after a notice for the same user and be null once the rights
    // have changed.
    const QPointer<QWidget> grid = dashboardNamed<QWidget>(screen, QStringLiteral("dashboardCardGrid"));

    noticeTheSameSession();
    settle();
    EXPECT_TRUE(grid) << "the cards were built again";
    EXPECT_EQ(QApplication::focusWidget(), focused);

    const QString activePatients = DashboardCardId::labelFor(QStringLiteral("kpi_active_patients"));
    ASSERT_TRUE(shows(screen, activePatients));
    // Gives a right for each offered card, true for all but the active patients. The other cards
    // keep their right, so the missing figure is the one difference for the user.
    QJsonObject cards;
    for (const QString& id : screen->offeredCards())
        cards.insert(id, id != u"kpi_active_patients");
    changeUser({ { "dashboard_cards", cards } });
    ASSERT_TRUE(waitUntil([&] { return !grid && !shows(screen, activePatients); }));
}

TEST_F(DashboardScreenTest, TheFirstPatientStepSendsAnOldSystemsBackupInATicketOnceTicketsCanBeOpened)
{
    // Works on copies, as JSON values do not change in place: the steps are built anew with all
    // but "first_patient" done, put into the started object, and that object is written back to
    // the store. It must be stored before the screen opens and reads it.
    QJsonObject overview = *devService().store().find(QStringLiteral("overview"), QStringLiteral("demo"));
    QJsonObject started = overview.value(u"getting_started").toObject();
    QJsonArray steps;
    for (const QJsonValue& step : started.value(u"steps").toArray())
        steps.append(QJsonObject { { "key", step[u"key"] }, { "done", step[u"key"].toString() != u"first_patient" } });
    started.insert(QStringLiteral("steps"), steps);
    devService().store().update(
        QStringLiteral("overview"), QStringLiteral("demo"), QJsonObject { { "getting_started", started } });
    // Passes over hidden buttons of the same text, so the test speaks of what the user can see.
    // Null means that no such button is visible.
    const auto shownButton = [](QWidget* screen, const QString& text) -> QAbstractButton* {
        for (auto* button : screen->findChildren<QAbstractButton*>())
            if (button->text() == text && button->isVisible())
                return button;
        return nullptr;
    };
    const QString link = QStringLiteral("Vem de outro sistema? Mande o backup");
    // Until the composer is there, nothing is offered.
    DashboardScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return shownButton(screen, QString::fromUtf8("Agora não")) != nullptr; }));
    EXPECT_EQ(shownButton(screen, link), nullptr);

    QList<SupportTicketStart> opened;
    // Installing a launcher is what makes the offer possible. This one records what it is asked to
    // open, which lets the test read the prepared subject and category without a composer on
    // screen.
    scope().read(supportTicketLauncherProvider).install([&opened](QWidget*, const SupportTicketStart& start) {
        opened.append(start);
    });
    screen = open();
    QAbstractButton* backup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (backup = shownButton(screen, link)) != nullptr; }));
    dashboardClick(backup);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().initialSubject, "Trazer os dados do sistema anterior");
    EXPECT_EQ(opened.front().initialCategory, "question");
    EXPECT_FALSE(opened.front().openAsStaff);
}

// Switches drawn without knowing the stored settings would show a state nobody chose, and saving
// from them could overwrite the real one. So a failed read shows its failure, no switch, and sends
// no save.
TEST_F(DashboardScreenTest, AlertSettingsShowNoSwitchesAfterAFailedRead)
{
    service().replace("GET", "/v1/dashboard/alert-preferences", FakeAnswer::json(QJsonObject {}, 500));
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("alertsSettings")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardAlertSettingsDialog"))); }));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->findChild<QWidget*>(QStringLiteral("alertSettingsReadFailed")); }));
    EXPECT_TRUE(dialog->findChildren<AppSwitch*>().isEmpty());
    dialog->reject();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/dashboard/alert-preferences").empty());
}

TEST_F(DashboardScreenTest, AlertSwitchesSaveTheDisabledTypesAndAFailedSaveMovesBack)
{
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("alertsSettings")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardAlertSettingsDialog"))); }));
    AppSwitch* expiring = nullptr;
    // The dialog opens before its settings are read, so the switch is polled for. It starts
    // ticked, which makes the click below a disabling one.
    ASSERT_TRUE(waitUntil([dialog, &expiring] {
        return (expiring = dialog->findChild<AppSwitch*>(QStringLiteral("alertSwitch_expiring_stock")));
    }));
    EXPECT_TRUE(expiring->isChecked());
    settle();
    grabToPng(dialog, QStringLiteral("dashboard_alert_settings"));
    dashboardClick(expiring);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/alert-preferences").size() == 1; }));
    EXPECT_EQ(
        dashboardTexts(
            service().requestsTo("PUT", "/v1/dashboard/alert-preferences").back().json().toObject().value(u"disabled")),
        QStringList { "expiring_stock" });

    // From here on a save is refused. The first switch is already stored as off, so the test can
    // tell a single switch going back from the whole dialog being reset.
    service().replace("PUT", "/v1/dashboard/alert-preferences", FakeAnswer::json(QJsonObject {}, 500));
    AppSwitch* low = dialog->findChild<AppSwitch*>(QStringLiteral("alertSwitch_low_stock"));
    dashboardClick(low);
    // Read straight after the click, before the refusal is dealt with: the switch moves at once
    // and does not wait for the service.
    EXPECT_FALSE(low->isChecked());
    ASSERT_TRUE(waitUntil([low] { return low->isChecked(); })) << "the failed toggle goes back";
    EXPECT_FALSE(expiring->isChecked()) << "the saved one stays";
    EXPECT_TRUE(noticesOn(*dialog).contains(QString::fromUtf8("Erro ao salvar preferência.")));
    // A save whose answer is lost may have been stored: said as unknown, not as an error.
    service().replace("PUT", "/v1/dashboard/alert-preferences", FakeAnswer::json(QJsonObject {}));
    service().injectFault("PUT", "/v1/dashboard/alert-preferences", { FakeFault::Kind::dropAfterWork });
    dashboardClick(dialog->findChild<AppSwitch*>(QStringLiteral("alertSwitch_task_overdue")));
    ASSERT_TRUE(waitUntil([dialog] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // Counted before the dialog closes, because the changes made in it have the alerts read again
    // afterwards and the page has read them before.
    const size_t alertsBefore = service().requestsTo("GET", "/v1/dashboard/alerts").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil(
        [this, alertsBefore] { return service().requestsTo("GET", "/v1/dashboard/alerts").size() > alertsBefore; }));
}

// The alerts card asks for its alerts again after a settings change; a load begun meanwhile brings newer ones
// and its figures, which that refresh's answer never drops or overwrites.
TEST_F(DashboardScreenTest, AnAlertsRefreshNeverUndoesALoadBegunAfterIt)
{
    const auto alertsOf = [](const char* title) {
        return QJsonObject { { "alerts", QJsonArray { QJsonObject { { "type", "low_stock" }, { "title", title } } } } };
    };
    // The handler is put in place after the screen has loaded, so the count starts with the
    // settings' refresh as the first call and the page's reload as the second. The first answers
    // with the old alert after 300 ms, the second at once with the new one.
    int alertCalls = 0;
    DashboardScreen* screen = open();
    service().replace("GET", "/v1/dashboard/alerts", [&alertCalls, alertsOf](const RecordedRequest&) {
        ++alertCalls;
        // The settings' refresh answers after the load's own request, while the load still waits on its figures.
        return alertCalls == 1 ? FakeAnswer::json(alertsOf("Alerta antigo")).after(std::chrono::milliseconds(300))
                               : FakeAnswer::json(alertsOf("Alerta novo"));
    });
    service().replace("GET", "/v1/dashboard/overview",
        FakeAnswer::json(QJsonObject { { "active_patients_count", 333 } }).after(std::chrono::milliseconds(600)));
    QDialog* dialog = switchOffExpiringStockAlerts(screen);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/alert-preferences").size() == 1; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    // The refresh has to be sent before the page's button is pressed, or the two calls could
    // change places and the answers would be given to the wrong ones.
    ASSERT_TRUE(waitUntil([&alertCalls] { return alertCalls == 1; }));
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardRefresh")));
    ASSERT_TRUE(waitUntil([screen] {
        const auto* figure = screen->findChild<KpiCard*>(QStringLiteral("kpi_active_patients"));
        return figure && figure->value() == u"333";
    })) << "the load's figures land";
    // The old answer must have arrived before the rows are read. Checked earlier, the new alert
    // would be on screen simply because nothing had come to replace it.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/dashboard/alerts"), alertCalls))
        << "the refresh's answer came";
    settle();
    QStringList rows;
    // Only visible rows are taken, so a row that is on its way out does not count as shown.
    for (const DashboardAlertRow* row : screen->findChildren<DashboardAlertRow*>()) {
        if (row->isVisible())
            rows << row->title();
    }
    EXPECT_EQ(rows, QStringList { QStringLiteral("Alerta novo") });
}

// The dialogs outlive the card that opened them: a card drawn again while one is open (a reload of the page)
// still gets the alerts read again after a change made in it.
TEST_F(DashboardScreenTest, AnAlertSettingsChangeReloadsTheAlertsThoughTheCardWasDrawnAgainMeanwhile)
{
    DashboardScreen* screen = open();
    // Guards the card that opened the dialog. It turns null when the page draws the card anew, the
    // very situation this test needs before the dialog is closed.
    const QPointer<DashboardAlertsCard> first = screen->findChild<DashboardAlertsCard*>();
    ASSERT_TRUE(first);
    QDialog* dialog = switchOffExpiringStockAlerts(screen);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/dashboard/alert-preferences").size() == 1; }));
    const size_t alertsBefore = service().requestsTo("GET", "/v1/dashboard/alerts").size();
    // The page's own refresh, as a change message would start it, while the dialog stays open.
    dashboardNamed<QAbstractButton>(screen, QStringLiteral("dashboardRefresh"))->click();
    ASSERT_TRUE(waitUntil([&first] { return !first; })) << "the card is drawn again";
    // The counts are exact to keep the two causes apart. If there were 3 reads before, the page's
    // refresh makes 4, and closing the dialog after its change must make 5.
    ASSERT_TRUE(waitUntil([this, alertsBefore] {
        return service().requestsTo("GET", "/v1/dashboard/alerts").size() == alertsBefore + 1;
    }));
    settle();
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([this, alertsBefore] {
        return service().requestsTo("GET", "/v1/dashboard/alerts").size() == alertsBefore + 2;
    })) << "the change reloads the alerts";
}

TEST_F(DashboardScreenTest, ADismissedBannerGoesAndTheServiceIsTold)
{
    // The label is changed in the store before the screen opens, so the banner is drawn with an
    // "&" in it. In a Qt button's text a lone "&" would mark a keyboard shortcut and vanish from
    // view.
    devService().store().update(QStringLiteral("experience_campaigns"), QStringLiteral("banner-teleconsulta"),
        { { "cta_label", "Saiba mais & agende" } });
    DashboardScreen* screen = open();
    QWidget* banners = dashboardNamed<QWidget>(screen, QStringLiteral("campaignBanners"));
    // The banner's call to action is written in the deep gold of its box.
    auto* cta = banners->findChild<QPushButton*>(QStringLiteral("campaignCta"));
    ASSERT_TRUE(cta);
    // The service's label as written: its "&" is shown, not made a keyboard shortcut.
    EXPECT_TRUE(cta->shortcut().isEmpty()) << cta->shortcut().toString().toStdString();
    const QImage drawn = cta->grab().toImage();
    // Counts the pixels of exactly that colour. The softened edges of the letters are mixed with
    // the background and do not match, so the test asks for more than ten and not for a share of
    // the text.
    int gold = 0;
    for (int x = 0; x < drawn.width(); ++x) {
        for (int y = 0; y < drawn.height(); ++y)
            gold += drawn.pixelColor(x, y) == appColors().gold700 ? 1 : 0;
    }
    EXPECT_GT(gold, 10);
    dashboardClick(banners->findChild<QWidget*>(QStringLiteral("campaignDismiss")));
    // Hidden at once by the click; the request to the service is waited for afterwards.
    EXPECT_FALSE(banners->isVisible());
    ASSERT_TRUE(waitUntil([this] {
        return !service().requestsTo("POST", "/v1/experience/campaigns/banner-teleconsulta/dismiss").empty();
    }));
    // The page redrawing around it (a card hidden) does not bring it back.
    layout().hide(QStringLiteral("alerts"));
    settle();
    ASSERT_FALSE(screen->findChild<QWidget*>(QStringLiteral("dashboardAlertsCard")));
    // Passes both when the redrawn page has no banner and when it has a hidden one, as either way
    // the user sees none.
    for (const QWidget* banner : screen->findChildren<QWidget*>(QStringLiteral("campaignBanner")))
        EXPECT_FALSE(banner->isVisible());
}

TEST_F(DashboardScreenTest, TheWhatsNewDialogOpensOnceAfterTheFirstLoad)
{
    DashboardScreen* screen = open(true);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog"))); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Relatórios da agenda")));
    // A tile keeps 16 inside its box.
    auto* tile = dialog->findChild<QWidget*>(QStringLiteral("campaignBox"));
    ASSERT_TRUE(tile);
    QLabel* heading = nullptr;
    for (QLabel* label : tile->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Relatórios da agenda"))
            heading = label;
    }
    ASSERT_TRUE(heading);
    // Measured from the tile's own left edge, so the position of the dialog does not matter.
    EXPECT_EQ(heading->mapTo(tile, QPoint()).x(), 16);
    grabToPng(dialog, QStringLiteral("dashboard_whats_new"));
    // Once it has settled (it opens growing to its size), as tall as its one tile: nothing of another colour
    // under it, and nothing to scroll.
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // The room left under the tile in the part in view, worked out again at each call because the
    // dialog is still growing: 300 px of height with the tile ending at 299 gives 1. A tile taller
    // than the view gives a negative number, which is why the scroll bar is checked beside it.
    const auto gapUnderTile
        = [&] { return scroll->viewport()->height() - tile->mapTo(scroll->viewport(), QPoint(0, tile->height())).y(); };
    EXPECT_TRUE(waitUntil([&] { return !scroll->verticalScrollBar()->isVisible() && gapUnderTile() <= 2; }))
        << "gap " << gapUnderTile();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(shows(dialog, QStringLiteral("Teleconsulta com sala própria"))) << "banners stay on the page";
    ASSERT_TRUE(click(dialog, QStringLiteral("Entendi")));
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardRefresh")));
    const size_t loads = service().requestsTo("GET", "/v1/dashboard/overview").size();
    ASSERT_TRUE(waitUntil([this, loads, screen] {
        return service().requestsTo("GET", "/v1/dashboard/overview").size() >= loads && !screen->state().isLoading();
    }));
    settle();
    EXPECT_FALSE(dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog")));
}

// "Entendi" acknowledges the news: later visits of the dashboard open nothing by themselves until a new
// campaign comes; the header's button still shows them all. Closing it acknowledges nothing.
TEST_F(DashboardScreenTest, TheWhatsNewDialogStaysClosedOnceAcknowledged)
{
    // A visit on which the dialog opens by itself, left with `leaveWith`.
    const auto visitOpening = [this](const char* leaveWith) {
        // Tells success by its result, since a function that returns a value cannot use ASSERT.
        // False means that the dialog did not open by itself, that it has no such button, or that
        // it stayed open afterwards.
        open(true);
        QDialog* dialog = nullptr;
        if (!waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog"))); }))
            return false;
        bool left = false;
        for (QAbstractButton* control : dialog->findChildren<QAbstractButton*>()) {
            // The name is looked for in the text and in the tooltip, so a button with a mark alone
            // is found as well. The flag keeps a second match from being pressed after the dialog
            // was told to close.
            if (!left && (control->text() == QString::fromUtf8(leaveWith) || control->toolTip() == leaveWith)) {
                control->click();
                left = true;
            }
        }
        settle();
        return left && !dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog"));
    };
    // The order of the visits matters: closing comes first, and the dialog opening again on the
    // next visit is the proof that it acknowledged nothing. "Entendi" then ends the openings for
    // the visits after it.
    EXPECT_TRUE(visitOpening("Fechar"));
    EXPECT_TRUE(visitOpening("Entendi")) << "closing acknowledged nothing";
    open(true);
    settle();
    EXPECT_FALSE(dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog"))) << "acknowledged on the visit before";

    DashboardScreen* screen = open(true);
    // The campaign is acknowledged by now, so the dialog comes from the button and not from the
    // visit. The button must show it all the same.
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardWhatsNew")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("dashboardWhatsNewDialog"))); }));
    settle();
    // As tall as its one campaign: no empty box between the campaign and "Entendi".
    auto* tile = dialog->findChild<QWidget*>(QStringLiteral("campaignBox"));
    ASSERT_NE(tile, nullptr);
    const QWidget* viewport = dialog->findChild<QScrollArea*>()->viewport();
    // The height left between the end of the campaign and the end of the part in view. Below zero
    // the campaign would be cut; up to 24 px is accepted as spacing.
    const int below = viewport->height() - tile->mapTo(viewport, QPoint(0, tile->height())).y();
    EXPECT_GE(below, 0) << "the campaign is whole";
    EXPECT_LE(below, 24);
    EXPECT_TRUE(click(dialog, QStringLiteral("Entendi")));
    settle();

    // A campaign with another id, added after the first was acknowledged. The earlier
    // acknowledgement must not cover it, so the next visit opens the dialog again.
    devService().store().create(QStringLiteral("experience_campaigns"),
        QJsonObject { { "id", "novidade-estoque" }, { "format", "modal" }, { "title", "Estoque por lote" } });
    EXPECT_TRUE(visitOpening("Entendi")) << "a new campaign opens it again";
}

TEST_F(DashboardScreenTest, ALateAnswerOfAnOlderLoadNeverReplacesANewerOne)
{
    // The first call comes from opening the screen, the second and third from the two loads below.
    // The second answers 111 after 400 ms, the third 222 at once, so the older answer arrives
    // last.
    int calls = 0;
    service().replace("GET", "/v1/dashboard/overview", [&calls](const RecordedRequest&) {
        ++calls;
        const int count = calls == 2 ? 111 : 222;
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "active_patients_count", count } });
        // The second load (the one before the scope changed) answers last.
        return calls == 2 ? answer.after(std::chrono::milliseconds(400)) : answer;
    });
    DashboardScreen* screen = open();
    // Two loads without a wait between them, so the second one starts while the first is still
    // under way.
    screen->load();
    screen->load();
    ASSERT_TRUE(waitUntil([&calls] { return calls == 3; }));
    // Waits until all three calls are answered. Read before that, the figure would be 222 because
    // the older answer had not come yet.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/dashboard/overview"), calls))
        << "the older load's answer came";
    settle();
    EXPECT_EQ(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_active_patients"))->value(), u"222");
}

TEST_F(DashboardScreenTest, AFailedChartFetchPutsThePeriodBackAndSaysSo)
{
    service().replace("GET", "/v1/dashboard/charts", FakeAnswer::json(QJsonObject {}, 500));
    DashboardScreen* screen = open();
    auto* card = dashboardNamed<DashboardChartCard>(screen, QStringLiteral("dashboardChart_chart_appointments_14d"));
    auto* period = card->findChild<AppChipSelect*>(QStringLiteral("chartPeriod"));
    // Picking an option starts the fetch. The period shown moves with the pick, and the refusal
    // has to take it back.
    ASSERT_TRUE(chooseOption(period, QStringLiteral("30 dias")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/dashboard/charts").empty(); }));
    const RecordedRequest request = service().requestsTo("GET", "/v1/dashboard/charts").front();
    EXPECT_EQ(request.queryValue("chart"), u"appointments");
    EXPECT_EQ(request.queryValue("days"), u"30");
    // This chart is counted in days, so the request names days and leaves the months out.
    EXPECT_FALSE(request.query.hasQueryItem("months"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QString::fromUtf8("Não foi possível carregar o gráfico desse período."));
    }));
    // The card and its selector each keep a period. Both have to be back at 14, or the selector
    // would name a span that the bars do not show.
    EXPECT_EQ(card->period(), 14);
    EXPECT_EQ(period->value().toInt(), 14);
    EXPECT_TRUE(period->isEnabled());
}

// A period picked on a chart stays, with its series, while the page redraws around it (another card hidden, a
// reload), also when its answer comes after the card was replaced; a new visit starts again from the overview.
TEST_F(DashboardScreenTest, APickedChartPeriodOutlivesThePagesRedraws)
{
    const QJsonObject thirtyDays { { "series",
        QJsonArray { QJsonObject { { "label", "01/12" }, { "count", 7 }, { "date", "2026-12-01" } } } } };
    service().replace(
        "GET", "/v1/dashboard/charts", FakeAnswer::json(thirtyDays).after(std::chrono::milliseconds(200)));
    DashboardScreen* screen = open();
    // Looked up at each call, as hiding a card and reloading the page both replace the chart card.
    // It can be null while that happens.
    const auto chart = [screen] {
        return screen->findChild<DashboardChartCard*>(QStringLiteral("dashboardChart_chart_appointments_14d"));
    };
    // Reads the selector of the card that is on screen now. Zero stands for no card or no
    // selector, a value that none of the checks expects, so a poll simply goes on.
    const auto shownPeriod = [&chart] {
        DashboardChartCard* card = chart();
        auto* period = card ? card->findChild<AppChipSelect*>(QStringLiteral("chartPeriod")) : nullptr;
        return period ? period->value().toInt() : 0;
    };
    ASSERT_TRUE(
        chooseOption(chart()->findChild<AppChipSelect*>(QStringLiteral("chartPeriod")), QStringLiteral("30 dias")));
    // The page redraws while the answer is on its way: hiding a card rebuilds the grid.
    layout().hide(QStringLiteral("quick_access"));
    settle();
    // The picked period must reach the card that took the place of the first one, though the
    // request was started by the card that is gone.
    ASSERT_TRUE(waitUntil([&chart, &shownPeriod] { return chart() && shownPeriod() == 30; }));
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("dashboardRefresh")));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    settle();
    EXPECT_EQ(shownPeriod(), 30) << "a reload keeps the picked period";
    // One request for the whole visit: the redraw and the reload show the series that was fetched
    // and do not ask for it again.
    EXPECT_EQ(service().requestsTo("GET", "/v1/dashboard/charts").size(), 1u);

    DashboardScreen* again = open();
    auto* fresh = again->findChild<DashboardChartCard*>(QStringLiteral("dashboardChart_chart_appointments_14d"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->period(), 14) << "a new visit starts from the overview";
}

// A chart card whose overview brought no series, or of an id with no chart, takes no room; a fetched empty series
// keeps the card with its renderer's empty text.
TEST_F(DashboardScreenTest, AChartCardWithoutASeriesTakesNoRoom)
{
    session();
    const QJsonObject charts { { "appointments_last_14_days", QJsonArray {} },
        { "new_patients_last_3_months",
            QJsonArray { QJsonObject { { "label", "jan" }, { "count", 2 }, { "month", "2026-01" } } } } };
    // Laid out as the grid lays its cards: added to a shown column, not shown one by one.
    auto* column = show(new QWidget);
    auto* layout = new QVBoxLayout(column);
    // Adds a card below the ones before it and lets the layout run, so visibility and height can
    // be read from the returned card.
    const auto place = [&](const QString& id) {
        auto* card = new DashboardChartCard(
            id, charts, [](const QString&) {}, column);
        layout->addWidget(card);
        settle();
        return card;
    };
    // An empty series, an id that has no chart, and a series with one month. The third shows that
    // a card in this column does take room when it has something to draw.
    const struct
    {
        const char* id;
        bool shown;
    } cases[] = { { "chart_appointments_14d", false }, { "chart_unknown", false }, { "chart_new_patients_6m", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DashboardChartCard* card = place(QString::fromLatin1(c.id));
        // A card that is hidden and one that is visible without height both count as taking no
        // room.
        EXPECT_EQ(card->isVisible() && card->height() > 0, c.shown);
        delete card;
    }
    // The same card that was shown above now gets an empty series by a fetch. The user asked for
    // that period, so the card stays and says that it is empty instead of vanishing under the
    // selector.
    service().replace("GET", "/v1/dashboard/charts", FakeAnswer::json(QJsonObject { { "series", QJsonArray {} } }));
    DashboardChartCard* card = place(QStringLiteral("chart_new_patients_6m"));
    ASSERT_TRUE(
        chooseOption(card->findChild<AppChipSelect*>(QStringLiteral("chartPeriod")), QStringLiteral("6 meses")));
    // The view is looked for at each poll, because the fetched series may be drawn by a new one.
    ASSERT_TRUE(waitUntil([card] {
        auto* view = card->findChild<DashboardChartView*>();
        return view && view->emptyText() == QString::fromUtf8("Nenhum paciente cadastrado no período");
    }));
    EXPECT_TRUE(card->isVisible());
}

TEST_F(DashboardScreenTest, AnAlertGroupOpensItsTabsInTheDrilldownAndFitsACompactWindow)
{
    resizeWindow(1024, 700);
    DashboardScreen* screen = open();
    QWidget* overdue = nullptr;
    // The rows share one object name, so the group is told by its accessible name, which is the
    // title of the alert.
    for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("dashboardAlertRow"))) {
        if (row->accessibleName() == QString::fromUtf8("Cobranças vencidas"))
            overdue = row;
    }
    ASSERT_TRUE(overdue);
    dashboardClick(overdue);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("drilldownItemsDialog"))); }));
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("drilldownTabs"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), u"Vencidas (1)");
    EXPECT_EQ(tabs->tabText(1), u"Vencem hoje (2)");
    // Two tabs share the bar's width.
    const QTabBar* bar = tabs->tabBar();
    // The two tabs together must fill the width of the tab widget, with 4 px allowed for its
    // frame: in a width of 600 they need at least 596.
    EXPECT_GE(bar->tabRect(0).width() + bar->tabRect(1).width(), tabs->width() - 4);
    // The frame is compared with the window's 700 by 1024 px, so the title bar and borders count
    // as well when there are any.
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    EXPECT_LE(dialog->frameGeometry().width(), 1024);
    grabToPng(dialog, QStringLiteral("dashboard_alert_drilldown_compact"));
    dialog->reject();
    settle();
}

// A row's request button takes no second click while its request travels: a double click sends the patient one
// confirmation, and the button comes back once it is answered.
TEST_F(DashboardScreenTest, ADrilldownConfirmationIsSentOnceHoweverFastItsButtonIsClicked)
{
    using namespace std::chrono_literals;
    DashboardScreen* screen = open();
    const QString path = QStringLiteral("/v1/appointments/41/send-confirmation");
    // The answer and its delay are set separately: this gives the text of the answer, and the
    // fault below holds it back for 3 s. Both are in place before the button is pressed.
    service().replace(
        "POST", path, FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Confirmação enviada.") } }));
    service().injectFault("POST", path, { FakeFault::Kind::late, 3000ms });
    ConfirmationDrilldown drilldown = openConfirmationDrilldown(screen);
    QDialog* dialog = drilldown.dialog;
    QAbstractButton* button = drilldown.send;
    ASSERT_TRUE(dialog && button);
    dashboardClick(button);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", path).empty(); }));
    // Sent once the first request is known to be under way and its answer still to come. The click
    // helper waits for a visible button, not an enabled one, so the press does reach the button
    // while it is off.
    dashboardClick(button);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QString::fromUtf8("Confirmação enviada.")); }));
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
    // Checked after the notice, as the button has to be off until the answer and usable again
    // afterwards.
    EXPECT_TRUE(button->isEnabled());
    dialog->reject();
    settle();
}

// A confirmation whose answer was lost may have reached the patient: told as unconfirmed, and sending it
// again uses the first key, so the patient gets one message.
TEST_F(DashboardScreenTest, ADrilldownConfirmationWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    DashboardScreen* screen = open();
    const QString path = QStringLiteral("/v1/appointments/41/send-confirmation");
    service().replace(
        "POST", path, FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Confirmação enviada.") } }));
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    ConfirmationDrilldown drilldown = openConfirmationDrilldown(screen);
    QDialog* dialog = drilldown.dialog;
    QAbstractButton* button = drilldown.send;
    ASSERT_TRUE(dialog && button);
    dashboardClick(button);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The button is off while its request travels, so a press before this would be swallowed and
    // no second request would follow.
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    dashboardClick(button);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QString::fromUtf8("Confirmação enviada.")); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 2);
    // Two missing keys would be equal as well, so the first is checked for content before the two
    // are compared.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
    dialog->reject();
    settle();
}

// A status action is the agenda's pill with its menu, reached by keyboard too: the same status sends nothing,
// "Cancelado" asks first and "Não" sends nothing, another status is sent and closes the list with a change.
TEST_F(DashboardScreenTest, ADrilldownStatusPillChangesTheAppointmentsStatus)
{
    DashboardScreen* screen = open();
    StatusDrilldown drilldown = openStatusDrilldown(screen);
    QDialog* dialog = drilldown.dialog;
    AgendaStatusChip* chip = drilldown.chip;
    ASSERT_TRUE(dialog && chip);
    EXPECT_EQ(chip->text(), u"Confirmado");
    EXPECT_TRUE(chip->showsArrow());
    EXPECT_EQ(chip->focusPolicy(), Qt::StrongFocus);
    // Opens the pill's menu by keyboard and picks `label` in it.
    const auto choose = [chip](const QString& label) {
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Space);
        QMenu* menu = nullptr;
        // A menu is a window of its own and not a child of the pill, so it is looked for among the
        // top-level windows until a visible one appears.
        if (!waitUntil([&menu] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* open = qobject_cast<QMenu*>(widget); open && open->isVisible())
                        menu = open;
                }
                return menu != nullptr;
            }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == label) {
                // Triggering an action from code leaves the menu open. It is closed by hand, so
                // the next call does not find this one and take it for its own.
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    };
    const auto patches = [this] { return service().requestsTo("PUT", "/v1/appointments/7").size(); };
    ASSERT_TRUE(choose(QStringLiteral("Confirmado")));
    settle();
    // Queued before the pick, since "Cancelado" asks for confirmation at once. False stands for
    // "Não".
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(choose(QStringLiteral("Cancelado")));
    settle();
    // Covers both picks together: the unchanged status and the cancelled cancellation have sent
    // nothing.
    EXPECT_EQ(patches(), 0u);
    EXPECT_TRUE(dialog->isVisible());
    // The list goes once the change is stored (and is then deleted).
    const QPointer<QDialog> list(dialog);
    ASSERT_TRUE(choose(QStringLiteral("Em atendimento")));
    ASSERT_TRUE(waitUntil([&patches] { return patches() == 1; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/appointments/7").front().json().toObject().value(u"status"),
        QJsonValue(QStringLiteral("in_progress")));
    ASSERT_TRUE(waitUntil([&list] { return !list || !list->isVisible(); }));
}

// A second pick on the pill while the first change travels would send a second change: the pill is off until
// the answer, and a refused change gives it back with its notice.
TEST_F(DashboardScreenTest, ADrilldownStatusPillTakesNoSecondPickWhileItsChangeTravels)
{
    DashboardScreen* screen = open();
    service().replace("PUT", "/v1/appointments/7",
        FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500).after(std::chrono::milliseconds(2000)));
    StatusDrilldown drilldown = openStatusDrilldown(screen);
    QDialog* dialog = drilldown.dialog;
    const QPointer<AgendaStatusChip> chip = drilldown.chip;
    ASSERT_TRUE(dialog && chip);
    // Looks for the menu one time, without waiting. That lets the same function show later that a
    // pill which is off opens none; a wait would have to run out to say so.
    const auto openMenu = [&chip]() -> QMenu* {
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Space);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    };
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Em atendimento")
            action->trigger();
    }
    menu->close();
    const auto puts = [this] { return service().requestsTo("PUT", "/v1/appointments/7").size(); };
    ASSERT_TRUE(waitUntil([&puts] { return puts() == 1; }));
    // The request has been recorded and its refusal is 2 s away, so this is the state of the pill
    // during the travel.
    EXPECT_FALSE(chip->isEnabled());
    // The key is sent to the pill as before. No menu means no second pick can be made, and the
    // count at the end confirms that a single change was sent.
    EXPECT_EQ(openMenu(), nullptr);
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QString::fromUtf8("Não foi possível trocar o status agora."));
    })) << notices().join(" | ").toStdString();
    // Checked again because the pill could have been deleted during the wait, as it would be if
    // the list had closed.
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(puts(), 1u);
    dialog->reject();
    settle();
}

// A status change whose answer was lost may be stored: told as unknown, the list stays, and leaving it by
// "Fechar" still answers a change, so the alerts behind are read again.
TEST_F(DashboardScreenTest, ADrilldownStatusChangeWhoseAnswerIsLostHasTheListBehindReadAgain)
{
    DashboardScreen* screen = open();
    service().injectFault("PUT", "/v1/appointments/7", { FakeFault::Kind::dropAfterWork });
    StatusDrilldown drilldown = openStatusDrilldown(screen);
    QDialog* dialog = drilldown.dialog;
    AgendaStatusChip* chip = drilldown.chip;
    ASSERT_TRUE(dialog && chip);
    // Emits the pill's signal directly and skips the menu, which has a test of its own. From here
    // the way to the service is the same as after a pick.
    emit chip->statusChanged(QStringLiteral("in_progress"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(click(dialog, "Fechar"));
    // The task is moved out of the bundle, as it is read here for good. It finishes after the
    // dialog closed, so "Fechar" has to come first.
    const std::optional<bool> changed = waitForTask(std::move(drilldown.shown));
    // An answer of true is required and not merely an answer: it tells whoever opened the list
    // that its own data may be out of date.
    EXPECT_EQ(changed, std::optional<bool>(true));
}

// A row is clicked as a whole: it opens its route, or, with details, opens and closes their table (cut or padded
// to the column titles); in a window under 480 px its badge leaves the row's end for the line under the title.
TEST_F(DashboardScreenTest, ADrilldownRowOpensItsRouteOrItsDetails)
{
    session();
    const QJsonObject status { { "kind", "status" }, { "status", "confirmed" }, { "appointment_id", 7 } };
    const QJsonObject routed { { "label", "Ana Souza" }, { "route", "/pacientes" }, { "badge", "Hoje" },
        { "actions", QJsonArray { status } } };
    const QJsonObject detailed { { "label", "Luvas" }, { "route", "/estoque" },
        { "details_columns", QJsonArray { "Lote", "Qtd" } },
        { "details", QJsonArray { QJsonArray { "L1", 3, "sobra" }, QJsonArray { "L2" } } } };
    const struct
    {
        int window;
        bool badgeUnderTitle;
    } widths[] = { { 479, true }, { 480, false } };
    // The two widths stand on either side of the limit: 479 still counts as narrow, 480 does not.
    for (const auto& w : widths) {
        SCOPED_TRACE(w.window);
        resizeWindow(w.window, 700);
        DrilldownInputs inputs;
        inputs.iconName = QStringLiteral("inventory_2");
        inputs.title = QStringLiteral("Itens");
        inputs.items = { routed, detailed };
        auto shown = DrilldownItemsDialog::show(&window(), inputs);
        QDialog* dialog = nullptr;
        ASSERT_TRUE(
            waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("drilldownItemsDialog"))); }));
        const QList<QWidget*> tiles = dialog->findChildren<QWidget*>(QStringLiteral("drilldownTile"));
        ASSERT_EQ(tiles.size(), 2);
        auto* badge = tiles[0]->findChild<StatusBadge*>();
        // The title is the second label of a tile. Asking with value gives null when there are
        // fewer labels, which the assertion below catches.
        auto* title = tiles[0]->findChildren<QLabel*>().value(1);
        ASSERT_TRUE(badge && title);
        settle();
        const int titleBottom = title->mapTo(tiles[0], QPoint(0, title->height())).y();
        // The badge lies under the title when its top is at or below the title's bottom edge, both
        // measured in the tile. In the wide window it has to begin higher than that.
        EXPECT_EQ(badge->mapTo(tiles[0], QPoint()).y() >= titleBottom, w.badgeUnderTitle);

        auto* details = tiles[1]->findChild<QWidget*>(QStringLiteral("drilldownDetails"));
        ASSERT_TRUE(details);
        EXPECT_FALSE(details->isVisible());
        dashboardClick(tiles[1]->findChildren<QLabel*>().value(1));
        EXPECT_TRUE(details->isVisible()) << "a row with details opens them rather than its route";
        auto* grid = qobject_cast<QGridLayout*>(details->layout());
        ASSERT_TRUE(grid);
        // Two columns come from the two titles. The first record has three values and loses
        // "sobra"; the second has one and gets an empty place. With the line of titles that makes
        // three rows.
        EXPECT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->rowCount(), 3);
        grabToPng(dialog, QStringLiteral("dashboard_drilldown_details_%1").arg(w.window));
        dashboardClick(tiles[1]->findChildren<QLabel*>().value(1));
        EXPECT_FALSE(details->isVisible());

        // The click falls on the title and not on the tile, which shows that the whole row reacts.
        // This row has no details, so it closes the dialog and goes to its route.
        dashboardClick(title);
        ASSERT_TRUE(waitUntil([] { return !dashboardOpenDialog(QStringLiteral("drilldownItemsDialog")); }));
        EXPECT_EQ(readProvider(appRouterProvider).current().location(), QStringLiteral("/pacientes"));
        settle();
    }
}

// Key figures, the commercial card and a row whose route has no button of its own are reached by Tab and
// opened by Enter, as a click opens them.
TEST_F(DashboardScreenTest, TheKeyboardReachesAndOpensTheKeyFiguresAndARoutedDrilldownRow)
{
    resizeWindow(1366, 768);
    DashboardScreen* screen = open();
    auto* figure = dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_open_tasks"));
    // Moves through the window by Tab until the figure has the focus, so it fails if the figure is
    // left out of the chain, even where setting the focus directly would work.
    ASSERT_TRUE(tabTo(&window(), figure));
    EXPECT_FALSE(figure->accessibleName().isEmpty());
    grabToPng(figure->parentWidget(), QStringLiteral("dashboard_kpi_focused"));
    QTest::keyClick(figure, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog")) != nullptr; }));
    closeDialogsAndWait(&window());

    auto* commercial = dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_commercial"));
    ASSERT_TRUE(tabTo(&window(), commercial));
    QTest::keyClick(commercial, Qt::Key_Space);
    ASSERT_TRUE(waitUntil(
        [] { return readProvider(appRouterProvider).current().location() == u"/financeiro?relatorio=orcamentos"; }));
    settle();

    // The one action of this row is a status, which does not lead to the route. So the row itself
    // has to be a Tab stop, or the keyboard could not get there.
    const QJsonObject status { { "kind", "status" }, { "status", "confirmed" }, { "appointment_id", 7 } };
    DrilldownInputs inputs;
    inputs.iconName = QStringLiteral("groups");
    inputs.title = QStringLiteral("Pacientes");
    inputs.items
        = { QJsonObject { { "label", "Ana Souza" }, { "route", "/pacientes" }, { "actions", QJsonArray { status } } } };
    resizeWindow(1366, 768);
    auto shown = DrilldownItemsDialog::show(&window(), inputs);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("drilldownItemsDialog"))); }));
    auto* tile = dialog->findChild<QWidget*>(QStringLiteral("drilldownTile"));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tabTo(dialog, tile, 40));
    EXPECT_EQ(tile->accessibleName(), u"Ana Souza");
    grabDialogToPng(dialog, QStringLiteral("dashboard_drilldown_row_focused"));
    QTest::keyClick(tile, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return !dashboardOpenDialog(QStringLiteral("drilldownItemsDialog")); }));
    // The same place that a click on such a row leads to. The dialog is gone by now, so the route
    // was opened by the row and the list closed behind it.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), QStringLiteral("/pacientes"));
    settle();
}

// The rows are drawn after the dialog's buttons, and again after each search: Tab still walks them between the
// search field and "Fechar".
TEST_F(DashboardScreenTest, TabWalksADrilldownsRowsBeforeItsButtonsAfterASearchToo)
{
    using namespace std::chrono_literals;
    service().replace("GET", "/v1/dashboard/kpis/open_tasks", [](const RecordedRequest& request) {
        const QJsonObject send { { "kind", "send_confirmation" }, { "button", "text" }, { "label", "Enviar" },
            { "appointment_id", 7 } };
        // The label tells which answer a row belongs to: "Repor luvas" without a search, "Zeca"
        // with one. The button has the same text in both, so the label is what shows that the rows
        // were replaced.
        const QString label
            = request.queryValue("q").isEmpty() ? QStringLiteral("Repor luvas") : QStringLiteral("Zeca");
        return FakeAnswer::json(QJsonObject {
            { "items", QJsonArray { QJsonObject { { "label", label }, { "actions", QJsonArray { send } } } } } });
    });
    DashboardScreen* screen = open();
    dashboardClick(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_open_tasks")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog"))); }));
    auto* search = dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch"));
    // Returns a result with a message, so a failure names the place of each stop. It is called
    // before and after the search, as the rows drawn later could end up behind the buttons.
    const auto rowsComeBetween = [&](const QString& label) {
        QAbstractButton* send = nullptr;
        // The button is taken when the wanted row is on screen and reset to null otherwise.
        // Without that the button of the old list could be picked up just before it is deleted.
        if (!waitUntil([&] {
                send = shows(dialog, label) ? button(dialog, QStringLiteral("Enviar")) : nullptr;
                return send && send->isVisible();
            }))
            return testing::AssertionFailure() << "no row " << label.toStdString();
        const QList<QWidget*> stops = tabStopsWithin(dialog);
        const auto at = [&stops](QWidget* w) { return stops.indexOf(w); };
        QWidget* close = button(dialog, QStringLiteral("Fechar"));
        // A widget that is no Tab stop has the index -1. Since the search field must be at 0 or
        // later and the others after it, a missing one fails this condition too.
        if (!(at(search) >= 0 && at(search) < at(send) && at(send) < at(close)))
            return testing::AssertionFailure()
                << "search " << at(search) << ", row " << at(send) << ", Fechar " << at(close);
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(rowsComeBetween(QStringLiteral("Repor luvas")));
    type(search, QStringLiteral("Zeca"));
    clock.advance(400ms);
    EXPECT_TRUE(rowsComeBetween(QStringLiteral("Zeca")));
    dialog->reject();
    settle();
}

// An alert's colour comes from its severity through the theme's colour set, in the dark theme too.
TEST_F(DashboardScreenTest, AlertColoursFollowTheSeverityInEitherTheme)
{
    // The expected colour is a pointer to a member of the colour set, so the same line serves both
    // themes. No severity is treated as "info", and a word outside the known ones falls back to
    // the muted ink.
    const struct
    {
        const char* severity;
        QColor AppColorsExt::*colour;
    } cases[] = { { "error", &AppColorsExt::danger }, { "warning", &AppColorsExt::gold600 },
        { "info", &AppColorsExt::blue500 }, { "", &AppColorsExt::blue500 }, { "critical", &AppColorsExt::inkMuted } };
    for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
        // The theme has to be switched before the colour is asked for, as the card takes it from
        // the colours in use. The expected one is read from the set of that theme directly.
        readProvider(themeModeProvider).set(mode);
        const AppColorsExt& colours = mode == ThemeMode::dark ? AppColorsExt::dark() : AppColorsExt::light();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.severity) + (mode == ThemeMode::dark ? " dark" : " light"));
            EXPECT_EQ(DashboardAlertsCard::severityColor(QString::fromLatin1(c.severity)), colours.*c.colour);
        }
    }
    // Puts the light theme back for whatever runs next. The checks above go on after a failure, so
    // this line is reached in that case too.
    readProvider(themeModeProvider).set(ThemeMode::light);
}

// From 600 px the shortcuts wrap over lines; a narrower card keeps them on one line that scrolls sideways.
TEST_F(DashboardScreenTest, NarrowQuickAccessScrollsSidewaysInOneLine)
{
    session();
    const struct
    {
        int window;
        bool oneLine;
    } cases[] = { { 480, true }, { 620, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        resizeWindow(c.window, 700);
        // The section is shown by itself, so its width follows the window's and not that of a
        // column on the page.
        auto* section = show(new QuickAccessSection(readProvider(authProvider).user(), {}, nullptr));
        settle();
        QList<QAbstractButton*> chips;
        // The shortcuts are polled until at least five are there and the first one is visible. The
        // prefix in their name finds them in either of the two arrangements.
        ASSERT_TRUE(waitUntil([section, &chips] {
            chips = section->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^quickAccess_")));
            return chips.size() >= 5 && chips.first()->isVisible();
        }));
        settle();
        auto* strip = section->findChild<QScrollArea*>(QStringLiteral("quickAccessStrip"));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->isVisible(), c.oneLine);
        // Each shortcut is the kit's action chip with its item's mark.
        const auto* agenda = qobject_cast<AppActionChip*>(chips.first());
        ASSERT_TRUE(agenda);
        EXPECT_EQ(agenda->iconName(), u"calendar_month");
        // Collects the different heights at which shortcuts begin. One entry means one line; a
        // wrapped set has an entry for each of its lines.
        QSet<int> lines;
        for (QAbstractButton* chip : chips)
            lines.insert(chip->mapTo(section, QPoint()).y());
        EXPECT_EQ(lines.size() == 1, c.oneLine) << lines.size();
        grabToPng(section, QStringLiteral("dashboard_quick_access_%1").arg(c.window));
        if (c.oneLine) {
            EXPECT_GT(strip->horizontalScrollBar()->maximum(), 0) << "seven shortcuts do not fit 480 px";
        }
    }
}

// Below 700 px the key figures form a strip that runs over the page's gutters to its edges, its first card resting
// in line with the other blocks; a wide page keeps its grid of figures within the gutters like the rest.
TEST_F(DashboardScreenTest, TheKeyFigureStripRunsToThePageEdges)
{
    // One width on each side of the 700 px limit: the first must have the strip, the second must
    // do without it.
    for (const int width : { 640, 1366 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 800);
        DashboardScreen* screen = open();
        auto* figure = dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_active_patients"));
        auto* chart = dashboardNamed<QWidget>(screen, QStringLiteral("dashboardChart_chart_appointments_14d"));
        ASSERT_TRUE(figure && chart);
        const auto* page = screen->findChild<QScrollArea*>(QStringLiteral("pageBodyScroll"));
        ASSERT_TRUE(page);
        const QWidget* viewport = page->viewport();
        settle();
        // The left edge as seen in the page's visible part, which makes zero the page's own edge.
        // The strip, the figure and the chart can then be compared though they sit in different
        // parents.
        const auto left = [viewport](const QWidget* widget) { return widget->mapTo(viewport, QPoint()).x(); };
        auto* strip = screen->findChild<QScrollArea*>(QStringLiteral("dashboardKpiStrip"));
        EXPECT_EQ(strip != nullptr, width < 700);
        EXPECT_GT(left(chart), 0) << "the other blocks keep within the gutters";
        EXPECT_EQ(left(figure), left(chart)) << "the first figure rests in line with the page";
        // Runs for the narrow page alone. The strip begins at the very edge and is as wide as the
        // visible part, while its first figure still lines up with the chart inside the gutters.
        if (strip) {
            EXPECT_EQ(left(strip), 0);
            EXPECT_EQ(strip->width(), viewport->width());
        }
        grabToPng(screen, QStringLiteral("dashboard_kpi_strip_%1").arg(width));
        // Closes what this pass opened before the next width is set, so the next screen starts by
        // itself.
        closeTopLevelsBut(&window());
    }
}

// Thirty days of bars keep 48 px each: the chart scrolls sideways and opens on the newest days.
TEST_F(DashboardScreenTest, ALongSeriesOfBarsScrollsAndOpensAtItsNewestDays)
{
    resizeWindow(1024, 700);
    DashboardScreen* screen = open();
    auto* card = dashboardNamed<DashboardChartCard>(screen, QStringLiteral("dashboardChart_chart_appointments_14d"));
    ASSERT_TRUE(card);
    auto* period = card->findChild<AppChipSelect*>(QStringLiteral("chartPeriod"));
    ASSERT_TRUE(chooseOption(period, QStringLiteral("30 dias")));
    QScrollArea* scroll = nullptr;
    // Waits for three things at once, since the fetched series may be drawn in a new scroll area:
    // the area exists, the card has taken over 30 days, and its content is at least 30 times 48,
    // or 1440 px wide.
    ASSERT_TRUE(waitUntil([&] {
        scroll = card->findChild<QScrollArea*>(QStringLiteral("dashboardBarsScroll"));
        return scroll && card->period() == 30 && scroll->widget()->minimumWidth() >= 30 * 48;
    }));
    settle();
    QScrollBar* bar = scroll->horizontalScrollBar();
    // With nothing to scroll, the value and the maximum would both be zero and the next check
    // would pass without meaning.
    ASSERT_GT(bar->maximum(), 0) << "30 bars do not fit a card of a 1024 px window";
    EXPECT_EQ(bar->value(), bar->maximum());
    grabToPng(card, "dashboard_bars_scrolled_1024");
}

// The bars' day labels across the edge of the part in view are left out rather than cut ("…2" for "06/12"), at
// the newest days and wherever the user scrolls, in a 1366 and a 1024 px window.
TEST_F(DashboardScreenTest, TheBarsCutNoDayLabelAtTheEdgesOfThePartInView)
{
    // The edge columns of the label row are the background all down, as the row under the labels is.
    const auto edgesClear = [](QWidget* viewport) {
        const QImage picture = viewport->grab().toImage();
        // The last row lies under the labels and so shows the plain background. Each edge column
        // is compared with its own pixel there over the label rows above; a digit cut at the edge
        // would leave ink in one of them.
        const int bottom = picture.height() - 1;
        for (const int x : { 0, 1, picture.width() - 2, picture.width() - 1 }) {
            for (int y = picture.height() - 20; y < bottom; ++y) {
                if (picture.pixel(x, y) != picture.pixel(x, bottom))
                    return false;
            }
        }
        return true;
    };
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        DashboardScreen* screen = open();
        auto* card
            = dashboardNamed<DashboardChartCard>(screen, QStringLiteral("dashboardChart_chart_appointments_14d"));
        ASSERT_TRUE(card);
        QScrollArea* scroll = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            scroll = card->findChild<QScrollArea*>(QStringLiteral("dashboardBarsScroll"));
            return scroll && scroll->isVisible();
        }));
        settle();
        QScrollBar* bar = scroll->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "14 bars do not fit the card";
        // The newest days, a place near the middle and one near the start. With bars of 48 px, 13
        // falls inside a bar and not on its border, so the edge of the view is likely to meet a
        // label there.
        for (const int value : { bar->maximum(), bar->maximum() / 2 + 7, 13 }) {
            bar->setValue(value);
            settle();
            EXPECT_TRUE(edgesClear(scroll->viewport())) << "scrolled to " << value;
        }
        grabToPng(card, QStringLiteral("dashboard_bars_edges_%1").arg(size.width()));
    }
}

// Until its first reply a key figure's list shows its own mark and a spinner, no search; a failed first reply shows
// only its failure and the way to the module; a primary text action wears its mark.
TEST_F(DashboardScreenTest, AKeyFiguresListWaitsWithASpinnerAndSaysWhenItCannotBeRead)
{
    const QJsonObject record { { "kind", "route" }, { "button", "text" }, { "emphasis", "primary" },
        { "icon", "record" }, { "label", "Prontuário" }, { "route", "/pacientes" } };
    const QJsonObject reply { { "items",
        QJsonArray { QJsonObject { { "label", "Ligar para a paciente" }, { "actions", QJsonArray { record } } } } } };
    DashboardScreen* screen = open();
    // The same screen serves both passes, as the replaced answer is used by the next dialog
    // opened. The 3 s of delay leave time to look at the dialog before the reply arrives.
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "fails" : "answers");
        service().replace("GET", "/v1/dashboard/kpis/open_tasks",
            (fails ? FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500) : FakeAnswer::json(reply))
                .after(std::chrono::milliseconds(3000)));
        dashboardClick(dashboardNamed<KpiCard>(screen, QStringLiteral("kpi_open_tasks")));
        QDialog* dialog = nullptr;
        ASSERT_TRUE(
            waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("kpiDrilldownDialog"))); }));
        auto* search = dialog->findChild<FilterBarSearchField*>(QStringLiteral("drilldownSearch"));
        ASSERT_TRUE(search);
        auto* spinner = dialog->findChild<QWidget*>(QStringLiteral("drilldownFirstLoad"));
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_FALSE(search->isVisible());
        EXPECT_FALSE(button(dialog, QString::fromUtf8("Abrir módulo")));
        // The expected mark is drawn here at the same size and colour, and the title's labels are
        // searched for an equal image, as the label with the mark is not known by name.
        const QImage mark = iconPixmap(u"task_alt", appColors().sage800, 22).toImage();
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&mark](QLabel* label) {
            return label->isVisible() && label->pixmap().toImage() == mark;
        })) << "the title wears the figure's mark";
        if (fails) {
            ASSERT_TRUE(waitUntil(
                [dialog] { return shows(dialog, QString::fromUtf8("Não foi possível carregar os detalhes.")); }));
            // After a failed first reply there is no list to search in, so the field stays hidden
            // and the module is the way on.
            EXPECT_FALSE(search->isVisible());
            EXPECT_TRUE(button(dialog, QString::fromUtf8("Abrir módulo")));
            grabToPng(dialog, QStringLiteral("dashboard_kpi_drilldown_failed"));
        } else {
            ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Ligar para a paciente")); }));
            EXPECT_TRUE(search->isVisible());
            EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("drilldownFirstLoad")));
            QAbstractButton* open = button(dialog, QString::fromUtf8("Prontuário"));
            ASSERT_TRUE(open);
            // The reply names the mark "record", which is not a name of the icon set used here;
            // the button must show the one it is translated to.
            EXPECT_EQ(open->icon().pixmap(18).toImage(),
                themedIcon(u"folder_shared", appColors().sage700).pixmap(18).toImage());
            grabToPng(dialog, QStringLiteral("dashboard_kpi_drilldown_primary_action"));
        }
        // Both passes look for a dialog of the same name, so the first must be gone before the
        // second begins.
        dialog->reject();
        settle();
    }
}

// Unticking every shortcut stores an empty choice; the card then offers to add some, with its plus mark.
TEST_F(DashboardScreenTest, NoChosenShortcutLeavesTheWayToAddSome)
{
    DashboardScreen* screen = open();
    // An empty list is a choice that is saved, unlike leaving the editor without saving, so a
    // request is expected to follow.
    answers().answerNext(QStringLiteral("quickAccessEditor"), QStringList {});
    dashboardClick(dashboardNamed<QWidget>(screen, QStringLiteral("quickAccessEdit")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/dashboard/quick-access").empty(); }));
    EXPECT_TRUE(dashboardTexts(
        service().requestsTo("PUT", "/v1/dashboard/quick-access").back().json().toObject().value(u"items"))
                    .isEmpty());
    QAbstractButton* add = nullptr;
    // The offer is drawn after the change, so it is polled for by its text and its mark compared
    // once it is there.
    ASSERT_TRUE(waitUntil([&add, screen] { return (add = button(screen, QStringLiteral("Adicionar atalhos"))); }));
    EXPECT_EQ(add->icon().pixmap(18).toImage(), themedIcon(u"add", appColors().sage700).pixmap(18).toImage());
    EXPECT_FALSE(screen->findChild<QAbstractButton*>(QStringLiteral("quickAccess_agenda")));
}

// The shortcut editor drags a row only by the handle painted at its end; a press on the label does not drag.
TEST_F(DashboardScreenTest, TheShortcutEditorDragsARowByItsHandle)
{
    session();
    // Opened directly with three entries and one of them ticked, so the rows do not depend on what
    // a user may see. The task is kept while the dialog is worked.
    auto shown = showQuickAccessEditor(
        &window(), { QStringLiteral("agenda"), QStringLiteral("fiscal"), QStringLiteral("crm") }, { "agenda" });
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = dashboardOpenDialog(QStringLiteral("quickAccessEditor"))); }));
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("quickAccessList"));
    ASSERT_TRUE(list);
    settle();
    const QRect row = list->visualItemRect(list->item(0));
    // Grabs the first row alone, so x 0 in the image is the row's left end and the image's width
    // is the row's.
    const QImage painted = list->viewport()->grab(row).toImage();
    // The handle's dots are drawn in the muted ink at the row's end, and nowhere before it.
    const auto inkPixels = [&painted](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            for (int y = 0; y < painted.height(); ++y)
                count += painted.pixelColor(x, y) == appColors().inkMuted ? 1 : 0;
        }
        return count;
    };
    // The last 32 px must hold the handle and the 32 px before them none of its colour. In a row
    // 400 wide these are 368 to 399 and 336 to 367. This ties the drawn place to the area that
    // starts a drag.
    EXPECT_GT(inkPixels(painted.width() - 32, painted.width()), 10) << "the handle is drawn at the row's end";
    EXPECT_EQ(inkPixels(painted.width() - 64, painted.width() - 32), 0);
    auto* ordered = qobject_cast<ReorderHandleList*>(list);
    ASSERT_TRUE(ordered);
    // Asks the list where a drag may begin instead of performing one: 60 px from the left lies on
    // the label and is refused, 12 px from the right lies on the drawn handle.
    EXPECT_FALSE(ordered->dragsFrom(QPoint(row.left() + 60, row.center().y())));
    EXPECT_TRUE(ordered->dragsFrom(QPoint(row.right() - 12, row.center().y())));
    grabToPng(dialog, QStringLiteral("dashboard_quick_access_editor"));
    dialog->reject();
    settle();
}
