// The wristband and label templates against the development service: only wristbands, by name; the first
// one created is the default and the dialog closes only once it exists; one default at a time; deleting
// asks first; an editor, when there is one, opens the new template and the list reloads on return.

#include "core//widgets/data/data_card_list.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "features/settings/models/wristband_templates.h"
#include "features/settings/widgets/print_settings_tab.h"
#include "features/settings/widgets/wristband_empty_card.h"
#include "features/settings/widgets/wristband_settings_tab.h"
#include "features/settings/widgets/wristband_template_dialog.h"

#include "card_list_driver.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Shared helpers for the tests below. A test opens the tab, acts through its buttons or methods,
// and then reads the outcome from the tab's loaded state with names() and band(), or from the
// requests the service recorded.
class WristbandTest : public ScreenTest
{
protected:
    // An empty editor gives the plain "Criar" dialog, a given one the "Criar e editar" path. The
    // wait needs the tab to be idle as well as ready, so that a test can start a write at once.
    WristbandSettingsTab* openTab(PrintTemplateEditorOpener editor = {})
    {
        session();
        auto* tab = show(new WristbandSettingsTab(std::move(editor)));
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready && !tab->isBusy(); }));
        return tab;
    }

    // While no list is loaded this gives an empty one, so it can be polled during a reload. A test
    // that expects no templates should therefore check the ready state too, as the deletion test
    // does.
    static QStringList names(WristbandSettingsTab* tab)
    {
        QStringList shown;
        for (const QJsonObject& band : tab->state().value().value_or(JsonList()))
            shown.append(wristbandShownName(band));
        return shown;
    }

    // Looks a template up by the name it shows, the first match winning. An unknown name gives an
    // empty object, not an error.
    static QJsonObject band(WristbandSettingsTab* tab, const QString& name)
    {
        for (const QJsonObject& shown : tab->state().value().value_or(JsonList())) {
            if (wristbandShownName(shown) == name)
                return shown;
        }
        return {};
    }
};

} // namespace

TEST_F(WristbandTest, TheFirstTemplateBecomesTheDefaultAndOthersFollowOneAtATime)
{
    // No wristband yet: the only one of the demo goes first.
    waitForTask(api().printSettings().deletePrintTemplate(QStringLiteral("502")));
    WristbandSettingsTab* tab = openTab();
    EXPECT_TRUE(names(tab).isEmpty());
    EXPECT_TRUE(shows(tab, QStringLiteral("Nenhuma pulseira cadastrada")));
    // One card in the list's place, with the identity badge as the cards have and the create button at its end.
    EXPECT_FALSE(tab->findChild<EmptyState*>());
    auto* empty = tab->findChild<WristbandEmptyCard*>();
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_TRUE(shows(empty,
        QStringLiteral("Crie uma pulseira para imprimir na chegada do paciente. Sem modelo, um "
                       "layout padrão já é usado ao imprimir.")));
    const auto* mark = empty->findChild<QLabel*>(QStringLiteral("wristbandEmptyMark"));
    ASSERT_TRUE(mark);
    // The badge is compared as an image with the same icon drawn at 22 in the muted ink, so a
    // change of icon, colour or size in the card fails here.
    EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"badge", appColors().inkMuted, 22).toImage());
    EXPECT_TRUE(button(empty, QStringLiteral("Criar")));
    grabToPng(&window(), "wristband_tab_empty");

    click(tab, QStringLiteral("Criar"));
    auto* dialog = visibleDialog<WristbandTemplateDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameField()->text(), u"Nova etiqueta");
    // A name made of spaces counts as empty: the dialog stays open and a notice says why.
    retype(dialog->nameField(), QStringLiteral("   "));
    click(dialog, QStringLiteral("Criar"));
    EXPECT_TRUE(notices().contains(QStringLiteral("O nome da pulseira é obrigatório.")));
    EXPECT_EQ(visibleDialog<WristbandTemplateDialog>(), dialog);
    retype(dialog->nameField(), QStringLiteral("  Pulseira adulto  "));
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<WristbandTemplateDialog>(); }));
    // The first recorded POST already has the trimmed name, so the blank attempt above was not
    // sent. It asks to be the default because no other wristband existed.
    const QJsonObject first = service().requestsTo("POST", "/v1/settings/print-templates").front().json().toObject();
    EXPECT_EQ(first.value(u"name").toString(), u"Pulseira adulto");
    EXPECT_TRUE(first.value(u"is_default").toBool());
    ASSERT_TRUE(waitUntil([tab] { return names(tab) == QStringList { "Pulseira adulto" }; }));

    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy(); }));
    click(tab, QStringLiteral("Novo modelo"));
    dialog = visibleDialog<WristbandTemplateDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("etiqueta de exame"));
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([tab] { return names(tab).size() == 2 && !tab->isBusy(); }));
    // The latest POST, sent when a default already existed. toBool() also gives false for a
    // missing key, so leaving the field out would pass as well.
    EXPECT_FALSE(service()
                     .requestsTo("POST", "/v1/settings/print-templates")
                     .back()
                     .json()
                     .toObject()
                     .value(u"is_default")
                     .toBool());
    // Sorting by character code would put the capital "P" before the small "e"; the expected order
    // is the reverse, so letter case must be ignored.
    EXPECT_EQ(names(tab), (QStringList { "etiqueta de exame", "Pulseira adulto" })) << "letter case aside";
    auto* list = tab->findChild<DataCardList*>(QStringLiteral("wristbandCards"));
    ASSERT_TRUE(list);
    const RecordCardContent& cards = list->delegate()->content();
    EXPECT_EQ(cards.icon(band(tab, QStringLiteral("Pulseira adulto"))), u"star") << "the default";
    EXPECT_EQ(cards.icon(band(tab, QStringLiteral("etiqueta de exame"))), u"badge");
    grabToPng(&window(), "wristband_tab");
    // Each card's choices are one menu; the default's has no "Definir como padrão".
    const auto menuOf = [list](int row) {
        QStringList entries;
        if (!clickCardPart(*list, row, RecordCardDelegate::Part::button))
            return entries;
        QMenu* menu = nullptr;
        // The menu is looked up as the application's active popup, and the cast leaves out popups
        // of another kind.
        if (!waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
            return entries;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries.append(action->text());
        // Closed before returning, or the next call could find this menu still active and read the
        // wrong card's entries.
        menu->close();
        return entries;
    };
    // Rows follow the sorted names: 0 is "etiqueta de exame", 1 is the default "Pulseira adulto".
    EXPECT_EQ(menuOf(0), (QStringList { "Definir como padrão", "Excluir" }));
    EXPECT_EQ(menuOf(1), QStringList { "Excluir" });

    tab->setDefault(band(tab, QStringLiteral("etiqueta de exame")));
    // Looked up again by name on each poll, because the flag has to be read from the reloaded list
    // and not from the object passed in above.
    ASSERT_TRUE(waitUntil([tab] { return wristbandIsDefault(band(tab, QStringLiteral("etiqueta de exame"))); }));
    EXPECT_FALSE(wristbandIsDefault(band(tab, QStringLiteral("Pulseira adulto")))) << "one default at a time";
    // The whole body is compared, so sending the name or another field along with the flag would
    // fail.
    EXPECT_EQ(
        service()
            .requestsTo("PUT",
                "/v1/settings/print-templates/"
                    + jsonIdAsString(band(tab, QStringLiteral("etiqueta de exame")).value(u"id")).value_or(QString()))
            .front()
            .json()
            .toObject(),
        (QJsonObject { { "is_default", true } }));
}

TEST_F(WristbandTest, OnlyWristbandsShowAndDeletingAsksFirst)
{
    WristbandSettingsTab* tab = openTab();
    EXPECT_EQ(names(tab), QStringList { "Pulseira de identificação" }) << "the prescription template is not one";
    // Refused first, then accepted. Waiting until the answer is used up shows that the question
    // was really asked; otherwise the missing DELETE would prove nothing.
    answers().answerNext(confirmDialogKey, false);
    tab->deleteTemplate(band(tab, QStringLiteral("Pulseira de identificação")));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/settings/print-templates/502").empty());
    answers().answerNext(confirmDialogKey, true);
    tab->deleteTemplate(band(tab, QStringLiteral("Pulseira de identificação")));
    ASSERT_TRUE(waitUntil([tab] { return names(tab).isEmpty() && tab->state().status() == LoadStatus::ready; }));
    // Exactly one over both attempts, so the refused one sent nothing, not even late.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/print-templates/502").size(), 1u);
}

TEST_F(WristbandTest, WithAnEditorTheNewTemplateOpensInItAndTheListReloadsOnReturn)
{
    QStringList opened;
    // Stands in for the editor: it notes the id and finishes at once, which the tab takes as the
    // user coming back from it.
    WristbandSettingsTab* tab = openTab([&opened](QString id) -> QCoro::Task<> {
        opened.append(id);
        co_return;
    });
    // The opening load is already counted here, so the comparison below needs a further read after
    // the editor returns.
    const std::size_t loads = service().requestsTo("GET", "/v1/settings/print-templates").size();
    click(tab, QStringLiteral("Novo modelo"));
    auto* dialog = visibleDialog<WristbandTemplateDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(button(dialog, QStringLiteral("Criar e editar")));
    click(dialog, QStringLiteral("Criar e editar"));
    ASSERT_TRUE(waitUntil([&opened] { return opened.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/settings/print-templates").size() > loads; }));
    // Tapping a card opens it too.
    ASSERT_TRUE(waitUntil([tab] { return names(tab).size() == 2 && !tab->state().isLoading(); }));
    ASSERT_TRUE(clickCardPart(
        *tab->findChild<DataCardList*>(QStringLiteral("wristbandCards")), 0, RecordCardDelegate::Part::card));
    ASSERT_TRUE(waitUntil([&opened] { return opened.size() == 2; }));
}

// The service stored the template but its answer was lost; the user gives up: the list is read again, so the
// template shows and the next one is not sent as a second default.
TEST_F(WristbandTest, ACreationLeftUnconfirmedReadsTheListAgainWhenTheDialogIsCancelled)
{
    waitForTask(api().printSettings().deletePrintTemplate(QStringLiteral("502")));
    WristbandSettingsTab* tab = openTab();
    ASSERT_TRUE(names(tab).isEmpty());
    int posts = 0;
    // Every request is stored, but the first answer is dropped, so the template exists while the
    // dialog sees a failure. Later requests get the usual 201 with the created record.
    service().replace("POST", "/v1/settings/print-templates", [this, &posts](const RecordedRequest& request) {
        const QJsonObject created = devService().store().create("print_templates", request.json().toObject());
        return ++posts == 1 ? FakeAnswer::dropped() : FakeAnswer::json(QJsonObject { { "template", created } }, 201);
    });
    click(tab, QStringLiteral("Criar"));
    auto* dialog = visibleDialog<WristbandTemplateDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("Pulseira adulto"));
    click(dialog, QStringLiteral("Criar"));
    // The dialog is looked up again on each poll, as a pointer kept from before would dangle if it
    // had closed. "Cancelar" must also be enabled again, which it may not be while the save is
    // still running.
    ASSERT_TRUE(waitUntil([] {
        auto* open = visibleDialog<WristbandTemplateDialog>();
        return open && open->isEnabled() && button(open, QStringLiteral("Cancelar"))
            && button(open, QStringLiteral("Cancelar"))->isEnabled();
    }));
    EXPECT_EQ(visibleDialog<WristbandTemplateDialog>(), dialog) << "an unknown outcome keeps the dialog open";
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([tab] { return names(tab) == QStringList { "Pulseira adulto" } && !tab->isBusy(); }));

    // "Novo modelo" instead of the empty card's "Criar": the tab now knows it has a template.
    click(tab, QStringLiteral("Novo modelo"));
    dialog = visibleDialog<WristbandTemplateDialog>();
    ASSERT_TRUE(dialog);
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([tab] { return names(tab).size() == 2; }));
    // This is what reading the list again is for. A tab that still believed itself empty would
    // send is_default as true, as the first template's creation does.
    EXPECT_FALSE(service()
                     .requestsTo("POST", "/v1/settings/print-templates")
                     .back()
                     .json()
                     .toObject()
                     .value("is_default")
                     .toBool());
}

TEST_F(WristbandTest, UsersWhoAreNotAdministratorsOnlyRead)
{
    WristbandSettingsTab* tab = openTab();
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    EXPECT_FALSE(button(tab, QStringLiteral("Novo modelo")));
    EXPECT_FALSE(cardPartPoint(
        *tab->findChild<DataCardList*>(QStringLiteral("wristbandCards")), 0, RecordCardDelegate::Part::button));
    // Called directly because the button is gone: the method must refuse on its own.
    tab->createAndEdit();
    EXPECT_FALSE(visibleDialog<WristbandTemplateDialog>());
}

TEST_F(WristbandTest, TheWristbandAddressOpensThePrintTabOnItsSection)
{
    session();
    auto* print = show(new PrintSettingsTab(QStringLiteral("pulseiras")));
    EXPECT_TRUE(print->wristbands());
    // Null until the panel is opened; the click on its toggle below builds it, so code that uses
    // branding() has to allow for null.
    EXPECT_FALSE(print->branding()) << "the branding loads when its panel opens";
    print->findChild<QAbstractButton*>(QStringLiteral("brandingPanelToggle"))->click();
    ASSERT_TRUE(print->branding());
    EXPECT_TRUE(print->isBrandingOpen());
}

// With the program's look, the print tab builds both its pages in the scroll areas they show in: moved there
// once styled, their sections would be styled all over again. (The wristbands' page body moves its own
// placeholder and the scroll bars of its list, which is the body's matter.)
TEST_F(WristbandTest, ThePrintTabsPagesAreStyledOnlyWhereTheyShow)
{
    // Read for its effect, before any widget exists: the look has to be in place when the tab is
    // built, or there would be no styling to count.
    scope().read(appThemeProvider);
    session();
    // Starts after the session and before the tab, so that what is recorded includes the tab's own
    // construction.
    const RestyleCounter counter;
    // The parent is handed over at construction, so that the tab is not moved under it afterwards,
    // which would itself cause restyling.
    auto* print = show(new PrintSettingsTab(QStringLiteral("pulseiras"), {}, screenParent()));
    ASSERT_TRUE(print->wristbands());
    ASSERT_TRUE(waitUntil([print] { return print->wristbands()->isVisible(); }));
    // Waits out the pending layout work as well, so that widgets moved late are counted too.
    settleLayouts();
    QStringList moved;
    for (const QPointer<QWidget>& widget : counter.restyledWidgets) {
        // Widgets may have been destroyed since they were recorded, which leaves a null pointer.
        // Those outside the tab and the scroll bars do not count.
        if (!widget || !print->isAncestorOf(widget) || qobject_cast<QScrollBar*>(widget))
            continue;
        bool placeholder = false;
        // Walks from the widget itself up through its parents, so both an EmptyState and whatever
        // lies inside one are left out.
        for (const QWidget* part = widget; part && !placeholder; part = part->parentWidget())
            placeholder = qobject_cast<const EmptyState*>(part) != nullptr;
        // Kept as class name, "#" and object name, so that a failure says which widgets were
        // restyled; a widget without an object name ends in a bare "#".
        if (!placeholder)
            moved.append(QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName());
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
}
