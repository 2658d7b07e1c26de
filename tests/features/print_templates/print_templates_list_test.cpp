// The print template list as a manager meets it against the development service: document templates only,
// favourites first, search and filters, the favourite mark saved at once and put back on failure, making a
// default, duplicating, deleting after a question, the JSON copy without signed links, and the print tab's
// two sections.

#include "core/api/error_texts.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/print_templates/models/print_template_list.h"
#include "features/print_templates/widgets/print_templates_section.h"

#include "card_list_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the print template list. Each test opens the section through openList() and then
// compares what the section reports (names, badges, flags) with the requests the service recorded.
// The helpers take the section as an argument and hold nothing themselves; the one piece of state
// is the list of opened ids.
class PrintTemplatesListTest : public ScreenTest
{
protected:
    // Returns the section once its first read has ended and nothing is in progress. The wait is an
    // EXPECT, so a failed wait is reported and the test still gets the section.
    PrintTemplatesSection* openList()
    {
        // A test that needs another user calls session() and changeUser() before openList(); this
        // second call has to leave that user in place.
        session();
        // Stands in for the builder: it notes the id and finishes at once, so the section sees the
        // user return from the builder immediately.
        auto* section = show(new PrintTemplatesSection([this](QString id) -> QCoro::Task<> {
            m_opened.append(id);
            co_return;
        }));
        EXPECT_TRUE(
            waitUntil([section] { return section->state().status() == LoadStatus::ready && !section->isBusy(); }));
        return section;
    }

    // Names in the order shown, after search, filters and sorting. named() below reads the
    // unfiltered list instead.
    static QStringList names(const PrintTemplatesSection* section)
    {
        QStringList shown;
        for (const QJsonObject& printTemplate : section->shownTemplates())
            shown.append(printTemplate.value(u"name").toString());
        return shown;
    }

    // Returns a copy of the first template with that name, or an empty object when there is none.
    // The copy does not follow later changes, so tests look a template up again after each write.
    static QJsonObject named(const PrintTemplatesSection* section, const QString& name)
    {
        for (const QJsonObject& printTemplate : section->templates()) {
            if (printTemplate.value(u"name").toString() == name)
                return printTemplate;
        }
        return {};
    }

    // The chips are found by object name, the label behind a fixed prefix: "Papel" becomes
    // "filter_Papel".
    static AppChipSelect* chip(PrintTemplatesSection* section, const QString& label)
    {
        return findNamed<AppChipSelect>(section, QStringLiteral("filter_") + label);
    }

    // Takes the last badge found below the section as the counter; without any badge the text is
    // empty and matches no expected count.
    static QString countBadge(PrintTemplatesSection* section)
    {
        const QList<AppBadge*> badges = section->findChildren<AppBadge*>();
        return badges.isEmpty() ? QString() : badges.last()->label();
    }

    // Ids handed to the open callback, in the order they came.
    QStringList m_opened;
};

} // namespace

TEST_F(PrintTemplatesListTest, DocumentTemplatesListFavouritesFirstAndFollowSearchAndFilters)
{
    PrintTemplatesSection* section = openList();
    // The names fall back once, from "Receituário padrão" to "Atestado compacto": that is where
    // the two favourites end and the others start again from A.
    EXPECT_EQ(names(section),
        (QStringList { "Receita A5 paisagem", "Receituário padrão", "Atestado compacto", "Papel timbrado" }))
        << "no wristband; favourites first, then by name";
    EXPECT_TRUE(countBadge(section) == u"4 de 4");
    resizeWindow(1366, 768);
    grabToPng(&window(), "print_templates_list");

    const struct
    {
        // The rows show what the search looks at: "arial" finds a font rather than a name,
        // capitals do not matter and outer blanks are dropped, but accents count, so "receituario"
        // does not find "Receituário padrão".
        const char* search;
        QStringList expected;
    } searches[] = {
        { "PRÉ", { "Papel timbrado" } },
        { "arial", { "Receituário padrão" } },
        { "receituario", {} },
        { "  courier ", { "Atestado compacto" } },
    };
    FilterBarSearchField* search = section->filterBar()->searchField();
    for (const auto& s : searches) {
        SCOPED_TRACE(s.search);
        retype(search, QString::fromUtf8(s.search));
        EXPECT_EQ(names(section), s.expected);
    }
    // The last row of the table left "courier" in the field, so the word without a match is typed
    // again to see the empty state. The badge keeps the total of 4 beside the 0 shown.
    retype(search, QStringLiteral("receituario"));
    EXPECT_TRUE(shows(section, QStringLiteral("Nenhum modelo nos filtros")));
    EXPECT_TRUE(countBadge(section) == u"0 de 4");
    // A search left in the field would combine with the filters below and keep the list empty.
    retype(search, QString());

    const struct
    {
        const char* chip;
        const char* option;
        QStringList expected;
    } filters[] = {
        { "Padrão", "Não padrão", { "Receita A5 paisagem", "Atestado compacto", "Papel timbrado" } },
        { "Padrão", "Padrão", { "Receituário padrão" } },
        { "Padrão", "Todos", { "Receita A5 paisagem", "Receituário padrão", "Atestado compacto", "Papel timbrado" } },
        { "Logo / timbrado", "Com logo", { "Atestado compacto" } },
        { "Logo / timbrado", "Com timbrado", { "Papel timbrado" } },
        { "Logo / timbrado", "Sem logo/timbrado", { "Receita A5 paisagem", "Receituário padrão" } },
        { "Logo / timbrado", "Todos",
            { "Receita A5 paisagem", "Receituário padrão", "Atestado compacto", "Papel timbrado" } },
        { "Papel", "Pré-impresso", { "Papel timbrado" } },
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(std::string(f.chip) + " " + f.option);
        ASSERT_TRUE(chooseOption(chip(section, QString::fromUtf8(f.chip)), QString::fromUtf8(f.option)));
        EXPECT_EQ(names(section), f.expected);
    }
    // The last row left "Pré-impresso" chosen with one template shown, so getting four back proves
    // that the signal reaches the section and resets its chips.
    Q_EMIT section->filterBar()->clearFiltersRequested();
    EXPECT_EQ(names(section).size(), 4);
}

TEST_F(PrintTemplatesListTest, ACardShowsItsPaperFontAndMarksAsBadgesAndAnEmptyListItsPrinter)
{
    PrintTemplatesSection* section = openList();
    const auto* cards = section->findChild<DataCardList*>();
    ASSERT_TRUE(cards);
    // The badges are painted by the delegate and are no widgets, so the test calls the function
    // that builds them with a template of its own choice.
    const RecordCardContent& content = cards->delegate()->content();
    ASSERT_TRUE(content.titleBadges);
    const struct
    {
        const char* name;
        // An empty list here does not mean a card without badges: for that row only the first and
        // last badge are checked.
        QList<RecordCardBadge> badges;
    } cases[] = {
        { "Receituário padrão",
            { { "Receituário" }, { "Arial 12 pt", BadgeTone::neutral, "text_fields" },
                { "Padrão", BadgeTone::gold, "star_outline" } } },
        { "Papel timbrado", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject printTemplate = named(section, QString::fromUtf8(c.name));
        ASSERT_FALSE(printTemplate.isEmpty());
        const QList<RecordCardBadge> badges = content.titleBadges(printTemplate);
        // "Papel timbrado" begins with its paper and ends with the gold letterhead badge; what
        // stands between them is left open.
        if (c.badges.isEmpty()) {
            ASSERT_FALSE(badges.isEmpty());
            EXPECT_EQ(badges.first().label, QStringLiteral("Pré-impresso"));
            EXPECT_EQ(badges.last().label, QStringLiteral("Timbrado"));
            EXPECT_EQ(badges.last().tone, BadgeTone::gold);
            continue;
        }
        // The sizes must agree before the loop, which reads both lists at the same index.
        ASSERT_EQ(badges.size(), c.badges.size());
        for (qsizetype i = 0; i < badges.size(); ++i) {
            EXPECT_EQ(badges.at(i).label, c.badges.at(i).label);
            EXPECT_EQ(badges.at(i).tone, c.badges.at(i).tone);
            EXPECT_EQ(badges.at(i).icon, c.badges.at(i).icon);
        }
    }
    // Which templates have a logo is asked of the model function, so the check follows the
    // service's data. The badge may stand at any place among the others.
    for (const QJsonObject& printTemplate : section->templates()) {
        if (printTemplateHasLogo(printTemplate.value(u"options").toObject())) {
            const QList<RecordCardBadge> badges = content.titleBadges(printTemplate);
            EXPECT_TRUE(std::any_of(badges.begin(), badges.end(), [](const RecordCardBadge& badge) {
                return badge.label == u"Com logo" && badge.tone == BadgeTone::info && badge.icon == u"image";
            }));
        }
    }
    retype(section->filterBar()->searchField(), QStringLiteral("nada assim"));
    bool printer = false;
    // More than one empty state may exist below the section, hence the check for the visible one
    // with this title. If none fits, the flag stays false and the test fails.
    for (const EmptyState* empty : section->findChildren<EmptyState*>()) {
        if (empty->isVisible() && empty->title() == u"Nenhum modelo nos filtros")
            printer = empty->iconName() == u"print";
    }
    EXPECT_TRUE(printer);
}

TEST_F(PrintTemplatesListTest, ACardsMenuOffersItsActionsInOrderAndRunsTheChosenOne)
{
    PrintTemplatesSection* section = openList();
    const struct
    {
        // Row 0 is "Receita A5 paisagem" and row 1 is "Receituário padrão", the default one, whose
        // menu has one entry less.
        int row;
        QStringList entries;
    } cases[] = {
        { 0, { "Visualizar", "Editar", "Definir como padrão", "Copiar JSON", "Duplicar", "Excluir" } },
        { 1, { "Visualizar", "Editar", "Copiar JSON", "Duplicar", "Excluir" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(clickCardPart(*section->cards(), c.row, RecordCardDelegate::Part::button));
        QMenu* menu = nullptr;
        // The predicate also stores the menu, so the pointer is set once the wait succeeds.
        ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        EXPECT_EQ(entries, c.entries) << "the default template is not offered to become the default";
        // In the five entries of row 1, index 3 is "Duplicar"; in the six of row 0 it would be
        // "Copiar JSON". The action is fetched before the menu closes and triggered afterwards, so
        // the menu is out of the way when the copy starts.
        if (c.row == 1) {
            QAction* duplicate = menu->actions().at(3);
            menu->close();
            duplicate->trigger();
        } else {
            menu->close();
        }
    }
    // Four templates and the copy make five; waiting for the end of the work as well means the
    // list has been read again.
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 5 && !section->isBusy(); }));
    EXPECT_FALSE(named(section, QStringLiteral("Receituário padrão (cópia)")).isEmpty());
}

TEST_F(PrintTemplatesListTest, AFavouriteIsSavedAtOnceAndComesBackWhenTheSaveFails)
{
    PrintTemplatesSection* section = openList();
    // A favourite's star is filled in the highlight; another's is an outline in the muted ink.
    auto* cards = section->findChild<DataCardList*>();
    ASSERT_TRUE(cards);
    // The star's position is computed from the layout and its colour read from a picture, so both
    // must come from the same settled layout.
    settleLayouts();
    const QImage shown = cards->view()->viewport()->grab().toImage();
    // Rows 0 and 1 are favourites and row 2 is not, so both kinds of star are covered.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Button 1 of a card is its star; the menu test uses the button part without giving a
        // number.
        const std::optional<QPoint> star = cardPartPoint(*cards, row, RecordCardDelegate::Part::button, 1);
        ASSERT_TRUE(star);
        const bool favourite = printTemplateIsFavorite(section->shownTemplates().at(row));
        // Any pixel of the highlight within the button's square.
        const qreal scale = shown.devicePixelRatio();
        bool highlighted = false;
        // Searches 9 steps to each side of the star's centre, 19 by 19 points, and stops at the
        // first hit. Points are scaled to picture pixels: at a ratio of 2, the centre (100, 20)
        // with the offset (-9, -9) is read at (182, 22).
        for (int dx = -9; dx <= 9 && !highlighted; ++dx) {
            for (int dy = -9; dy <= 9 && !highlighted; ++dy)
                highlighted = shown.pixelColor((QPointF(*star + QPoint(dx, dy)) * scale).toPoint()).rgb()
                    == appColors().gold500.rgb();
        }
        EXPECT_EQ(highlighted, favourite);
    }
    // This copy still carries the unset star, which makes the first toggle below a switch to
    // favourite.
    const QJsonObject timbrado = named(section, QStringLiteral("Papel timbrado"));
    const QString id = printTemplateIdOf(timbrado);
    section->toggleFavorite(timbrado);
    // As a favourite it sorts by name among the other two, and "Papel" comes before "Receita" and
    // "Receituário".
    EXPECT_EQ(names(section).first(), u"Papel timbrado") << "moves up before the answer";
    // Waits for the request to reach the service. Its body must hold the star alone, so that
    // saving a favourite cannot overwrite other fields of the template.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/settings/print-templates/" + id).empty(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/print-templates/" + id).back().json().toObject(),
        QJsonObject({ { "is_favorite", true } }));

    // From here the service refuses every update of a template, whatever its id.
    service().replace(
        "PUT", "/v1/settings/print-templates/{id}", FakeAnswer::json(QJsonObject { { "message", "Sem acesso" } }, 403));
    // Looked up again because the earlier copy shows the star as unset. This toggle takes the star
    // away, the refusal must set it again.
    section->toggleFavorite(named(section, QStringLiteral("Papel timbrado")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(QStringLiteral("Erro ao favoritar: ")));
    EXPECT_TRUE(printTemplateIsFavorite(named(section, QStringLiteral("Papel timbrado")))) << "the star is back";
}

// Two quick taps on a star the service refuses end on the star it holds, not on the one of the first tap.
TEST_F(PrintTemplatesListTest, QuickFavouriteTapsThatAreRefusedEndOnTheStoredStar)
{
    using namespace std::chrono_literals;
    PrintTemplatesSection* section = openList();
    const QJsonObject timbrado = named(section, QStringLiteral("Papel timbrado"));
    const QString id = printTemplateIdOf(timbrado);
    const bool stored = printTemplateIsFavorite(timbrado);
    // The delay holds back the first refusal long enough for the second tap to come while the
    // first write is still under way.
    service().replace("PUT", "/v1/settings/print-templates/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Sem acesso" } }, 403).after(150ms));
    section->toggleFavorite(timbrado);
    // The second tap passes the template as it now shows, so the star goes from unset to set and
    // back to unset.
    section->toggleFavorite(named(section, QStringLiteral("Papel timbrado")));
    EXPECT_EQ(printTemplateIsFavorite(named(section, QStringLiteral("Papel timbrado"))), stored)
        << "the second tap shows at once";
    // A notice alone could come while a write is still pending; the star is settled once the
    // section no longer writes this id.
    ASSERT_TRUE(waitUntil([&] { return !section->isWritingFavorite(id) && !notices().isEmpty(); }));
    EXPECT_EQ(printTemplateIsFavorite(named(section, QStringLiteral("Papel timbrado"))), stored);
    // Two taps, one message: the user is not told twice about the same star.
    EXPECT_EQ(notices().size(), 1) << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().last().startsWith(QStringLiteral("Erro ao favoritar: ")));
}

TEST_F(PrintTemplatesListTest, AFavouriteWhoseAnswerIsLostShowsTheStoredStar)
{
    PrintTemplatesSection* section = openList();
    const QJsonObject timbrado = named(section, QStringLiteral("Papel timbrado"));
    const QString id = printTemplateIdOf(timbrado);
    const bool before = printTemplateIsFavorite(timbrado);
    // The service does the work and then drops the answer, so the change is stored although the
    // client sees a failure.
    service().injectFault("PUT", "/v1/settings/print-templates/{id}", { FakeFault::Kind::dropAfterWork });
    section->toggleFavorite(timbrado);
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
    // Unlike after a refusal, the old star must not win here: the stored value differs from the
    // one before. Both conditions are needed, since the star may also show the new value before
    // the write has ended.
    ASSERT_TRUE(waitUntil([&] {
        return !section->isWritingFavorite(id)
            && printTemplateIsFavorite(named(section, QStringLiteral("Papel timbrado"))) != before;
    })) << "the list read again shows the star the service took";
}

TEST_F(PrintTemplatesListTest, DefaultDuplicateAndDeleteReloadTheList)
{
    PrintTemplatesSection* section = openList();
    section->setDefault(named(section, QStringLiteral("Papel timbrado")));
    // The new default is known from the list read again. The former default loses its mark without
    // a request of its own in this test.
    ASSERT_TRUE(waitUntil([&] { return printTemplateIsDefault(named(section, QStringLiteral("Papel timbrado"))); }));
    EXPECT_FALSE(printTemplateIsDefault(named(section, QStringLiteral("Receituário padrão"))));
    // The next action starts only when the section is idle again.
    ASSERT_TRUE(waitUntil([section] { return !section->isBusy(); }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo definido como padrão")));

    section->duplicate(named(section, QStringLiteral("Papel timbrado")));
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 5 && !section->isBusy(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/settings/print-templates").back().json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), u"Papel timbrado (cópia)");
    // The source has just become the default, so this shows that the mark is not copied. A missing
    // key would read as false too.
    EXPECT_FALSE(body.value(u"is_default").toBool());
    // These belong to the stored source record; the service gives the copy its own.
    for (const char* key : { "id", "created_at", "updated_at", "is_favorite" })
        EXPECT_FALSE(body.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(body.value(u"margin_left").toInt(), 25);
    EXPECT_DOUBLE_EQ(body.value(u"line_height").toDouble(), 1.5) << "the whole layout goes with the copy";
    // The copy names the same stored header file as its source; the file itself is not sent again.
    EXPECT_EQ(body.value(u"options").toObject().value(u"header_image_stored_file_id").toString(), u"4401-header");

    const QJsonObject copy = named(section, QStringLiteral("Papel timbrado (cópia)"));
    // The answer has to be queued before the call, because deleteTemplate() asks its question at
    // once. Answered with no, no DELETE goes out.
    answers().answerNext(confirmDialogKey, false);
    section->deleteTemplate(copy);
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/settings/print-templates/" + printTemplateIdOf(copy)).empty());
    answers().answerNext(confirmDialogKey, true);
    section->deleteTemplate(copy);
    // Back from five templates to the four of the start.
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 4 && !section->isBusy(); }));
}

// A write whose answer is lost may still have been stored: it is told as unconfirmed and the list read again.
TEST_F(PrintTemplatesListTest, ADuplicateOrDeleteWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListReadAgain)
{
    PrintTemplatesSection* section = openList();
    // The copy is stored and only the answer is lost, which the client cannot tell from a copy
    // that was never made.
    service().injectFault("POST", "/v1/settings/print-templates", { FakeFault::Kind::dropAfterWork });
    section->duplicate(named(section, QStringLiteral("Papel timbrado")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 5 && !section->isBusy(); }))
        << "the stored copy shows";
    // Exactly one POST: repeating an unconfirmed create by itself could leave a second copy.
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/print-templates").size(), 1u);

    // Taken from the list read again, so it carries the id the service gave, which the DELETE
    // needs.
    const QJsonObject copy = named(section, QStringLiteral("Papel timbrado (cópia)"));
    service().injectFault("DELETE", "/v1/settings/print-templates/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    section->deleteTemplate(copy);
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 4 && !section->isBusy(); }))
        << "the deleted copy leaves";
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
}

TEST_F(PrintTemplatesListTest, CreatingOpensTheNewTemplateInTheBuilder)
{
    PrintTemplatesSection* section = openList();
    ASSERT_TRUE(click(section, QStringLiteral("Novo modelo")));
    // The callback receives the id of the stored template, so it can only run after the create was
    // answered.
    ASSERT_TRUE(waitUntil([this] { return !m_opened.isEmpty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/settings/print-templates").back().json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), u"Novo modelo");
    // A new template starts without options of its own.
    EXPECT_EQ(body.value(u"options").toObject(), QJsonObject());
    ASSERT_TRUE(waitUntil([section] { return section->templates().size() == 5; })) << "reloaded on return";
}

TEST_F(PrintTemplatesListTest, TheJsonCopyLeavesOutIdsStampsAndSignedLinks)
{
    PrintTemplatesSection* section = openList();
    section->copyJson(named(section, QStringLiteral("Papel timbrado")));
    const QString text = QApplication::clipboard()->text();
    // QJsonDocument's indented form uses four blanks, so this start tells the two layouts apart.
    EXPECT_TRUE(text.startsWith(u"{\n  \"")) << "indented by two";
    // The text is parsed again, so that the checks below look at keys of the right object rather
    // than at matching text somewhere in the copy.
    const QJsonObject copied = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(copied.value(u"name").toString(), u"Papel timbrado");
    EXPECT_FALSE(copied.contains(u"id"));
    EXPECT_FALSE(copied.contains(u"updated_at"));
    const QJsonObject options = copied.value(u"options").toObject();
    // The link to the header image is dropped while the id of the stored file stays, so the copy
    // still says which image it uses.
    EXPECT_FALSE(options.contains(u"header_image_url"));
    EXPECT_EQ(options.value(u"header_image_stored_file_id").toString(), u"4401-header");
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo copiado para a área de transferência")));
}

TEST_F(PrintTemplatesListTest, WithoutSettingsWriteTheListOnlyPreviews)
{
    session();
    // The user is changed before the section is built, so the section starts with the reduced
    // rights.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "documents.read" } } });
    PrintTemplatesSection* section = openList();
    EXPECT_FALSE(section->mayChange());
    EXPECT_FALSE(button(section, QStringLiteral("Novo modelo")));
    // A card without any button has no point to click, and the helper returns an empty optional.
    EXPECT_FALSE(cardPartPoint(*section->cards(), 0, RecordCardDelegate::Part::button));
    // Both methods are called directly, past the missing buttons: they must check the right
    // themselves and send nothing.
    section->createAndEdit();
    section->duplicate(named(section, QStringLiteral("Papel timbrado")));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/settings/print-templates").empty());
}
