// The medication lines of a prescription: the model the composer and the template editor share, and the
// composer a professional types into.

#include "core/api/prescription/prescription_api.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/documents/models/medication_suggestions.h"
#include "features/documents/models/prescription_composer_mode.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/documents/widgets/medication_form.h"
#include "features/documents/widgets/medication_option_field.h"
#include "features/documents/widgets/medication_search_field.h"
#include "features/documents/widgets/medication_sheet.h"

#include "answered.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// This map has the shape of a suggestion: presentation and duration are keys of their own, and the
// lists of options come beside the chosen values. The tests rely on "500mg" and "1g" as its
// dosages and on "Via Oral" being spelt with capitals.
QJsonObject dipirona()
{
    return { { "name", "Dipirona" }, { "dosage", "500mg" }, { "presentation", "comprimido" },
        { "frequency", "1 comprimido de 6/6h" }, { "duration", "por 5 dias" }, { "route", "via oral" },
        { "dosages", QJsonArray { "500mg", "1g" } }, { "routes", QJsonArray { "Via Oral", "via nasal" } },
        { "frequencies", QJsonArray { "1 comprimido de 6/6h" } } };
}

// The names come back in line order, so one comparison checks both which medicines are present and
// where each one stands.
QStringList names(const PrescriptionMedicationsController& controller)
{
    QStringList shown;
    for (const MedicationDraft* draft : controller.drafts())
        shown.append(draft->text(MedicationField::name));
    return shown;
}

TEST(MedicationModel, ANewControllerHoldsOneEmptyLine)
{
    PrescriptionMedicationsController controller;
    EXPECT_EQ(controller.drafts().size(), 1);
    EXPECT_EQ(controller.currentIndex(), 0);
    EXPECT_TRUE(controller.payload().isEmpty());
    EXPECT_TRUE(controller.written().isEmpty());
    EXPECT_TRUE(controller.isEmpty());
    // Two kinds of emptiness part ways here. The draft stops being empty as soon as it has a
    // dosage or a quantity, while the controller goes on counting as empty, and gives no payload,
    // until a line has a name.
    controller.current()->setText(MedicationField::dosage, QStringLiteral("500mg"));
    controller.current()->setText(MedicationField::quantity, QStringLiteral("20"));
    EXPECT_TRUE(controller.isEmpty()) << "a line without a name is not written";
    EXPECT_FALSE(controller.current()->isEmpty());
    EXPECT_TRUE(controller.payload().isEmpty());
}

TEST(MedicationModel, LinesReadTheirMapsAndShowThemselves)
{
    MedicationDraft line(dipirona());
    // The draft has no field for presentation or duration. "500mg" and "comprimido" are joined by
    // a space into the dosage, and "1 comprimido de 6/6h" and "por 5 dias" into the frequency.
    EXPECT_EQ(line.text(MedicationField::dosage), "500mg comprimido");
    EXPECT_EQ(line.text(MedicationField::frequency), "1 comprimido de 6/6h por 5 dias");
    EXPECT_TRUE(line.dosageOptions().isEmpty()) << "a line made from a map carries no options";
    // With no dosage before it, the presentation stands alone, without a leading space.
    EXPECT_EQ(MedicationDraft(QJsonObject { { "presentation", "gotas" } }).text(MedicationField::dosage), "gotas");
    // The quantity may come as a JSON number; 20 has to read as the text "20" and not as an empty
    // string, which is what QJsonValue::toString() gives for a number.
    EXPECT_EQ(MedicationDraft(QJsonObject { { "quantity", 20 } }).text(MedicationField::quantity), "20");
    EXPECT_EQ(line.headline(), "Dipirona 500mg comprimido");
    EXPECT_EQ(line.usage(), "1 comprimido de 6/6h por 5 dias — via oral");
    // A route of nothing but spaces counts as blank, so usage() leaves out both the route and the
    // dash before it.
    line.setText(MedicationField::route, QStringLiteral("  "));
    EXPECT_EQ(line.usage(), "1 comprimido de 6/6h por 5 dias") << "no dash without a route";
    line.setText(MedicationField::name, QStringLiteral("  Dipirona  "));
    EXPECT_EQ(line.toPayload()->value("name"), "Dipirona") << "the payload is trimmed";
    // Six keys come out although the route is blank by now and neither quantity nor notes was ever
    // given: a blank field does not shorten the payload.
    EXPECT_EQ(line.toPayload()->keys().size(), 6);
}

TEST(MedicationModel, OptionListsKeepEightDistinctTexts)
{
    QJsonArray twelve;
    // Twelve different texts go in, so the cut to eight comes from the limit and not from dropping
    // repeats.
    for (int i = 0; i < 12; ++i)
        twelve.append(QStringLiteral("opção %1").arg(i));
    EXPECT_EQ(medicationOptionList(twelve).size(), 8);
    // Repeats are found without regard to case and the first spelling stays, so "Via Oral" gives
    // way to "via oral". The blank text and the null value are skipped, which leaves two entries
    // out of five.
    EXPECT_EQ(medicationOptionList(QJsonArray { "via oral", "Via Oral", " ", QJsonValue(), "via nasal" }),
        (QStringList { "via oral", "via nasal" }));
    // A plain string is not taken as a list of one: a value that is not an array gives no options.
    EXPECT_TRUE(medicationOptionList(QJsonValue("via oral")).isEmpty());
}

TEST(MedicationModel, OptionsFollowTheSuggestedNameOnly)
{
    MedicationDraft line;
    // Unlike the constructor used on the same map above, fill() takes the option lists too, and
    // notes in lower case the name they belong to.
    line.fill(dipirona());
    EXPECT_EQ(line.optionsName(), "dipirona");
    // The typed name is compared without its outer spaces and without regard to case, so both
    // spellings still match the noted "dipirona" and get the dosages.
    for (const char* typed : { "dipirona ", "DIPIRONA" }) {
        line.setText(MedicationField::name, QString::fromUtf8(typed));
        EXPECT_EQ(line.optionsFor(line.dosageOptions()), (QStringList { "500mg", "1g" })) << typed;
    }
    // A longer name is another medicine. The match is on the whole name and not on its beginning,
    // otherwise "Dipirona gotas" would be offered the dosages meant for "Dipirona".
    line.setText(MedicationField::name, QStringLiteral("Dipirona gotas"));
    EXPECT_TRUE(line.optionsFor(line.dosageOptions()).isEmpty());
    line.setText(MedicationField::quantity, QStringLiteral("10"));
    line.merge(QJsonObject { { "name", "Dipirona" } });
    EXPECT_EQ(line.text(MedicationField::quantity), "10") << "a merge keeps what the map does not give";
    // After an empty map is merged, no options are left and no name they belong to, yet the texts
    // of the line stay: the name still reads "Dipirona".
    line.merge(QJsonObject {});
    EXPECT_TRUE(line.dosageOptions().isEmpty());
    EXPECT_TRUE(line.optionsName().isEmpty());
    EXPECT_EQ(line.text(MedicationField::name), "Dipirona");
}

TEST(MedicationModel, SuggestionsFillBlankLinesBeforeAddingOnes)
{
    PrescriptionMedicationsController controller;
    // A new controller already holds one empty line. The suggestion goes into that line, so the
    // count stays at 1.
    controller.applySuggestion(dipirona());
    EXPECT_EQ(controller.drafts().size(), 1);
    EXPECT_FALSE(controller.drafts().at(0)->dosageOptions().isEmpty()) << "a filled line takes the options";
    controller.applySuggestion(QJsonObject { { "name", "Ibuprofeno" }, { "dosages", QJsonArray { "400mg" } } });
    ASSERT_EQ(controller.drafts().size(), 2);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_TRUE(controller.drafts().at(1)->dosageOptions().isEmpty()) << "an added line takes none";

    // This sets up a gap: a blank line at index 2 and "Omeprazol" after it at index 3, which is
    // then current.
    controller.add();
    controller.add(QJsonObject { { "name", "Omeprazol" } });
    // Writing an empty text into a field must leave the line blank, so that the next suggestion
    // can still use it.
    controller.drafts().at(2)->setText(MedicationField::notes, QString());
    ASSERT_EQ(controller.currentIndex(), 3);
    // The blank line at index 2 is found although the current line is 3. Current moves back to 2,
    // and "Paracetamol" ends up before "Omeprazol" instead of after it.
    controller.applySuggestion(QJsonObject { { "name", "Paracetamol" } });
    EXPECT_EQ(controller.currentIndex(), 2) << "the first blank line takes it and becomes current";
    EXPECT_EQ(names(controller), (QStringList { "Dipirona", "Ibuprofeno", "Paracetamol", "Omeprazol" }));
}

TEST(MedicationModel, RemovingAndEditingKeepAValidCurrentLine)
{
    PrescriptionMedicationsController controller;
    QSignalSpy changes(&controller, &PrescriptionMedicationsController::changed);
    controller.removeAt(0);
    EXPECT_EQ(controller.drafts().size(), 1) << "the only line is emptied, never removed";
    // The first map uses the empty line that was there, so three maps give the indexes 0 to 2. Had
    // the empty line stayed in front, the current index would be 3.
    controller.addAll(
        { QJsonObject { { "name", "A" } }, QJsonObject { { "name", "B" } }, QJsonObject { { "name", "C" } } });
    ASSERT_EQ(controller.currentIndex(), 2);
    // The line removed is both the last and the current one. Its index 2 no longer exists among
    // two lines, so current falls back to 1.
    controller.removeAt(2);
    EXPECT_EQ(controller.drafts().size(), 2);
    EXPECT_EQ(controller.currentIndex(), 1);
    // Counting starts afresh here, so that the signals checked below can come only from the two
    // edits that follow.
    changes.clear();
    // With two lines the valid indexes are 0 and 1. The calls use -1 and 2, the nearest values on
    // either side of that range.
    controller.edit(-1);
    controller.edit(2);
    EXPECT_EQ(changes.count(), 0) << "an index outside the list changes nothing";
    controller.edit(0);
    EXPECT_EQ(controller.currentIndex(), 0);
}

TEST(MedicationModel, FieldListenersFollowEveryLineEvenAfterClear)
{
    PrescriptionMedicationsController controller;
    int edits = 0;
    // The listener is registered once, while a single line exists. Lines made afterwards have to
    // report to it without being registered again.
    controller.addFieldListener([&edits] { ++edits; });
    controller.current()->setText(MedicationField::name, QStringLiteral("A"));
    controller.add();
    controller.current()->setText(MedicationField::notes, QStringLiteral("x"));
    // Two texts were set, one on each line, and the count is 2: add() does not itself count as a
    // field edit.
    EXPECT_EQ(edits, 2);
    // clear() leaves one fresh line that still reports to the listener. The count goes from 2 to 3
    // with the next text, so clearing adds nothing to it either.
    controller.clear();
    EXPECT_EQ(controller.drafts().size(), 1);
    controller.current()->setText(MedicationField::name, QStringLiteral("B"));
    EXPECT_EQ(edits, 3);
}

TEST(MedicationSuggestionTexts, OriginSubtitleAndFieldOptions)
{
    struct Case
    {
        QJsonObject suggestion;
        std::optional<QString> origin;
    };
    // The rows cover the fallbacks as well as the plain cases. A model title is trimmed, and
    // without one the text is "do modelo"; a count of 2.9 is cut to 2 and not rounded to 3; a
    // count of 0 or an unknown source gives no origin at all.
    const QList<Case> cases {
        { { { "source", "model" }, { "model_title", " Dor lombar " } }, QStringLiteral("modelo Dor lombar") },
        { { { "source", "model" } }, QStringLiteral("do modelo") },
        { { { "source", "list" } }, QStringLiteral("da lista da clínica") },
        { { { "source", "mine" }, { "used_count", 2.9 } }, QStringLiteral("você, 2x") },
        { { { "source", "mine" }, { "used_count", 0 } }, std::nullopt },
        { { { "source", "clinic" }, { "used_count", 12 } }, QStringLiteral("clínica, 12x") },
        { { { "source", "outra" } }, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(medicationSuggestionOrigin(c.suggestion), c.origin) << QJsonDocument(c.suggestion).toJson().data();
    // The parts that are present are joined by a middle dot. The route is left out although the
    // map has one, and a map with just a name gives an empty subtitle.
    EXPECT_EQ(medicationSuggestionSubtitle(dipirona()), "500mg · comprimido · 1 comprimido de 6/6h · por 5 dias");
    EXPECT_TRUE(medicationSuggestionSubtitle(QJsonObject { { "name", "X" } }).isEmpty());

    // The given routes come first, in their own spelling, followed by the built-in ones. Nine
    // built-in and two given make 10 and not 11, because one of the two is already among the nine.
    const QStringList routes = medicationRouteOptions({ QStringLiteral("Via Oral"), QStringLiteral("via nasal") });
    EXPECT_EQ(routes.size(), 10);
    EXPECT_EQ(routes.mid(0, 3), (QStringList { "Via Oral", "via nasal", "via sublingual" }));
    EXPECT_EQ(medicationRouteOptions({}).size(), 9);
    // The typed text may stand anywhere in an option: "subcut" finds "via subcutânea", which does
    // not begin with it.
    EXPECT_EQ(medicationFieldOptions(routes, QStringLiteral("subcut"), std::nullopt), QStringList { "via subcutânea" });
    EXPECT_EQ(medicationFieldOptions(routes, QStringLiteral("via oral"), std::nullopt), routes)
        << "a text that is already an option offers them all";
    // The same text that has just offered the whole list offers nothing when the third argument is
    // equal to it.
    EXPECT_TRUE(medicationFieldOptions(routes, QStringLiteral("via oral"), QStringLiteral("via oral")).isEmpty());
}

TEST(PrescriptionComposerModes, StoredNamesReadBack)
{
    // Each mode is written as its name and read back, so a mode whose name the reader does not
    // know would show up here by falling back to free.
    for (auto mode : { PrescriptionComposerMode::free, PrescriptionComposerMode::assisted, PrescriptionComposerMode::ai,
             PrescriptionComposerMode::memed })
        EXPECT_EQ(prescriptionComposerModeFromName(prescriptionComposerModeName(mode)), mode);
    // "search" is a second name that reads as assisted. A name that is not known, or no name,
    // gives free, so a stored value cannot leave the composer without a mode.
    EXPECT_EQ(prescriptionComposerModeFromName(QStringLiteral("search")), PrescriptionComposerMode::assisted);
    EXPECT_EQ(prescriptionComposerModeFromName(QStringLiteral("outro")), PrescriptionComposerMode::free);
    EXPECT_EQ(prescriptionComposerModeFromName(std::nullopt), PrescriptionComposerMode::free);
    // The label "Assistido" belongs to the mode ai and not to the one called assisted. Modes are
    // told apart by their stored names, so a label must not be used to find one.
    EXPECT_EQ(prescriptionComposerModeLabel(PrescriptionComposerMode::ai).label, "Assistido");
}

// Test and composer share one controller: a test may change it directly and watch the widgets
// follow, or use the widgets and read the controller. The clock is manual, so the pause before a
// search passes when a test says so.
class MedicationComposerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The manual clock goes into the scope before a test opens a composer, so that the wait of
        // the search field runs on it and not on real time.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    PrescriptionMedicationsComposer* open(int width = 760, int height = 560)
    {
        auto* composer = show(new PrescriptionMedicationsComposer(&controller));
        // The size is fixed because the composer arranges itself by the room it has. Layouts are
        // settled before returning, so that sizes and visibility can be read at once.
        composer->setFixedSize(width, height);
        settleLayouts();
        return composer;
    }

    // Types as a user does, one keystroke at a time, then lets the pause run out.
    void typeName(PrescriptionMedicationsComposer* composer, const QString& text)
    {
        MedicationSearchField* field = composer->form()->searchField();
        field->setFocus();
        type(field, text);
    }

    // Moves the manual clock on without sleeping. The default step is long enough for the waiting
    // search to go out.
    void pause(std::chrono::milliseconds step = std::chrono::milliseconds(260)) { clock.advance(step); }

    // Reads the requests the fake service has recorded for suggestions. The number grows with each
    // question sent, so a test can also show that none was.
    std::vector<RecordedRequest> searches()
    {
        return service().requestsTo("GET", "/v1/prescriptions/medication-suggestions");
    }

    ManualClock clock;
    PrescriptionMedicationsController controller;
};

TEST_F(MedicationComposerTest, TheSheetReadsAsThePrescriptionWhileTheFormEditsTheCurrentLine)
{
    PrescriptionMedicationsComposer* composer = open();
    EXPECT_TRUE(shows(composer, "A receita aparece aqui, na ordem em que você lançar os medicamentos."));
    EXPECT_EQ(composer->form()->title()->text(), "Novo medicamento");
    QPushButton* next = findNamed<QPushButton>(composer, "prescriptionFormNext");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(findNamed<QPushButton>(composer, "prescriptionFormRemove")->isVisible());
    // One field is enough for the line to be worth removing, so the remove button appears, while
    // the button for the next line goes on waiting for a name.
    type(composer->form()->dosageField(), QStringLiteral("500mg"));
    EXPECT_TRUE(findNamed<QPushButton>(composer, "prescriptionFormRemove")->isVisible());
    EXPECT_FALSE(next->isEnabled()) << "a dosage alone does not make a line";

    // This map has no dosage. The "500mg" typed before stays in the line, which is why the sheet
    // reads "1. Dipirona 500mg" below.
    controller.completeCurrent(QJsonObject { { "name", "Dipirona" }, { "frequency", "1 comprimido de 6/6h por 5 dias" },
        { "route", "via oral" }, { "quantity", "20 comprimidos" }, { "notes", "tomar após as refeições" } });
    ASSERT_TRUE(waitUntil([composer] { return composer->sheet()->entryCount() == 1; }));
    EXPECT_EQ(composer->form()->title()->text(), "Medicamento 1");
    EXPECT_TRUE(shows(composer, "1. Dipirona 500mg"));
    EXPECT_TRUE(shows(composer, "1 comprimido de 6/6h por 5 dias — via oral"));
    EXPECT_TRUE(shows(composer, "20 comprimidos"));
    EXPECT_TRUE(shows(composer, "Obs.: tomar após as refeições"));
    EXPECT_TRUE(next->isEnabled());

    ASSERT_TRUE(click(composer, "Medicamento"));
    EXPECT_EQ(controller.drafts().size(), 2);
    EXPECT_TRUE(composer->form()->searchField()->hasFocus()) << "the new line's medication takes the keyboard";
    EXPECT_EQ(composer->form()->title()->text(), "Novo medicamento");
    controller.completeCurrent(QJsonObject { { "name", "Omeprazol" } });
    ASSERT_TRUE(waitUntil([composer] { return composer->sheet()->entryCount() == 2; }));
    const auto entries = composer->sheet()->findChildren<QWidget*>("prescriptionSheetEntry");
    ASSERT_EQ(entries.size(), 2);
    // The click lands near the top left corner of the entry, on the entry itself and away from the
    // close icon, which stands to the right of the quantity.
    QTest::mouseClick(entries.first(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(controller.currentIndex(), 0);
    EXPECT_EQ(composer->form()->searchField()->text(), "Dipirona");
    QTest::qWait(20);
    settleLayouts();
    grabToPng(composer, "prescription_composer");
    const auto removes = composer->sheet()->findChildren<QWidget*>("prescriptionSheetRemove");
    // Two entries are on the sheet but just one close icon. It is found beside "20 comprimidos",
    // so it belongs to the line being edited.
    ASSERT_EQ(removes.size(), 1);
    QLabel* quantity = nullptr;
    for (QLabel* label : removes.first()->parentWidget()->findChildren<QLabel*>()) {
        if (label->text() == u"20 comprimidos")
            quantity = label;
    }
    ASSERT_NE(quantity, nullptr);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A label at x 100
    // and 50 wide ends at 149; with the icon at 158, 158 - 149 - 1 gives the 8 free pixels.
    EXPECT_EQ(removes.first()->x() - quantity->geometry().right() - 1, 8)
        << "the close icon keeps 8 px from the quantity";

    // From the keyboard: Tab onto the second entry and Enter brings its line into the form.
    QWidget* second = composer->sheet()->findChildren<QWidget*>("prescriptionSheetEntry").last();
    // StrongFocus takes the keyboard both by Tab and by click; with ClickFocus alone, Tab would
    // pass over the entry.
    EXPECT_EQ(second->focusPolicy(), Qt::StrongFocus);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_EQ(composer->form()->searchField()->text(), "Omeprazol");
    // The sheet is drawn again after the choice, so the entry held in second may be gone. The
    // focused widget is therefore recognised by its object name and its place in the sheet, not by
    // that pointer.
    ASSERT_TRUE(waitUntil([composer] {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == u"prescriptionSheetEntry"
            && composer->sheet()->isAncestorOf(focused);
    })) << "the redrawn sheet keeps the keyboard on the line now edited";

    // A disabled composer loses the close icons as well as its fields. The icons go with the next
    // drawing of the sheet, so the test waits for that.
    composer->setEnabled(false);
    ASSERT_TRUE(
        waitUntil([composer] { return composer->findChildren<QWidget*>("prescriptionSheetRemove").isEmpty(); }));
    EXPECT_FALSE(composer->form()->searchField()->isEnabled());
}

// Tab walks the form as it reads: the six fields of the line, then "Medicamento"; on the next line too.
TEST_F(MedicationComposerTest, TabWalksTheLinesFieldsThenTheAddButton)
{
    PrescriptionMedicationsComposer* composer = open();
    const QStringList order { "medicationName", "medicationDosage", "medicationQuantity", "medicationFrequency",
        "medicationRoute", "medicationNotes", "prescriptionFormNext" };
    // The walk notes the starting widget and then presses Tab six times, which gives the seven
    // names of order. It stops early if nothing has the focus, since there would be no widget to
    // send the key to.
    const auto walk = [composer] {
        QStringList seen { QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString() };
        for (int i = 0; i < 6 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return seen;
    };
    // The line needs a name first: without one the add button is disabled, and Tab passes over a
    // disabled widget, so the walk could not end on it.
    controller.completeCurrent(QJsonObject { { "name", "Dipirona" } });
    composer->form()->searchField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([composer] { return QApplication::focusWidget() == composer->form()->searchField(); }));
    EXPECT_EQ(walk().join(u' ').toStdString(), order.join(u' ').toStdString());
    ASSERT_TRUE(click(composer, "Medicamento"));
    // The second line is named for the same reason as the first. The focus was already moved to
    // its search field by the click on "Medicamento".
    controller.completeCurrent(QJsonObject { { "name", "Omeprazol" } });
    ASSERT_TRUE(waitUntil([composer] { return QApplication::focusWidget() == composer->form()->searchField(); }));
    EXPECT_EQ(walk().join(u' ').toStdString(), order.join(u' ').toStdString())
        << "the second line's fields keep the order";
}

TEST_F(MedicationComposerTest, ShortAndNarrowComposersScrollAndStack)
{
    // At 520 by 420 the composer is neither tall nor wide enough for the roomy arrangement: the
    // sheet gets a fixed height of 160 and the fields of the form are stacked.
    PrescriptionMedicationsComposer* composer = open(520, 420);
    EXPECT_FALSE(composer->isTall());
    EXPECT_EQ(composer->sheet()->height(), 160);
    EXPECT_FALSE(composer->form()->isWide());
    controller.completeCurrent(QJsonObject { { "name", "Amoxicilina" }, { "dosage", "500 mg" } });
    QTest::qWait(20);
    settleLayouts();
    grabToPng(composer, "prescription_composer_narrow");
}

TEST_F(MedicationComposerTest, TheSearchWaitsForAPauseAndDropsAnAnswerTheFieldOutgrew)
{
    PrescriptionMedicationsComposer* composer = open();
    typeName(composer, QStringLiteral("d"));
    pause();
    EXPECT_TRUE(searches().empty()) << "one letter asks nothing";
    // Two more letters follow with no pause between them. One request goes out for both, and it
    // asks for "dip", the text at the end of the pause.
    type(composer->form()->searchField(), QStringLiteral("i"));
    type(composer->form()->searchField(), QStringLiteral("p"));
    pause();
    ASSERT_TRUE(waitUntil([this] { return searches().size() == 1; }));
    EXPECT_EQ(searches().front().queryValue("q"), "dip");
    MedicationSearchField* field = composer->form()->searchField();
    ASSERT_TRUE(waitUntil([field] { return field->offered().size() == 2; }));
    EXPECT_EQ(readText(field->offered().at(1), u"name"), "Dipirona sódica");
    QAbstractItemView* popup = nullptr;
    // The list of suggestions is a window of its own, so it is looked for among the top level
    // widgets and not among the children of the composer.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == u"medicationSuggestions" && top->isVisible())
            popup = qobject_cast<QAbstractItemView*>(top);
    }
    ASSERT_NE(popup, nullptr);
    grabToPng(popup, "medication_suggestions");
    // The first one's usual use is longer than the list is wide: it wraps onto another line, never cut.
    const QModelIndex first = popup->model()->index(0, 0);
    const QModelIndex second = popup->model()->index(1, 0);
    // The rows do not share one height: the first must be taller than the second because its text
    // takes more lines.
    EXPECT_GT(popup->visualRect(first).height(), popup->visualRect(second).height());
    EXPECT_LE(popup->visualRect(first).right(), popup->viewport()->width());
    EXPECT_LE(popup->visualRect(second).bottom(), popup->viewport()->height()) << "both rows in view";

    type(field, QStringLiteral(" "));
    EXPECT_EQ(searches().size(), 1u) << "the query last answered is not asked again";

    // An answer that arrives after the user typed on is not offered.
    service().replace("GET", "/v1/prescriptions/medication-suggestions",
        FakeAnswer::json(
            QJsonObject { { "suggestions", QJsonArray { QJsonObject { { "name", "Dipirona tardia" } } } } })
            .after(std::chrono::milliseconds(300)));
    // The field now holds "dip s", a new query, so the pause sends the second request. Its answer
    // is set to take 300 ms, which leaves time to type on.
    type(field, QStringLiteral("s"));
    pause();
    ASSERT_TRUE(waitUntil([this] { return searches().size() == 2; }));
    // The field moves on to "dip sx" while the answer for "dip s" is still on its way.
    type(field, QStringLiteral("x"));
    // The late answer is read in before going back below (a longer beat: it must have been kept).
    const QString suggestions = QStringLiteral("/v1/prescriptions/medication-suggestions");
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", suggestions, 2, std::chrono::milliseconds(400)));
    for (const QJsonObject& offered : field->offered())
        EXPECT_NE(readText(offered, u"name"), "Dipirona tardia");
    // Still the answer of its query: going back to that query offers it without asking again.
    QTest::keyClick(field, Qt::Key_Backspace);
    // Backspace brings back "dip s". The clock is not moved and the number of requests stays at 2,
    // so the offer comes from the answer kept for that query.
    ASSERT_EQ(field->offered().size(), 1);
    EXPECT_EQ(readText(field->offered().front(), u"name"), "Dipirona tardia");
    EXPECT_EQ(searches().size(), 2u);

    // Picking writes the texts into the current line and hands its routes to the form, where "via
    // retal" goes ahead of the built-in routes.
    field->pick(
        QJsonObject { { "name", "Dipirona" }, { "dosage", "500mg" }, { "routes", QJsonArray { "via retal" } } });
    EXPECT_EQ(controller.current()->text(MedicationField::name), "Dipirona");
    EXPECT_EQ(controller.current()->text(MedicationField::dosage), "500mg");
    EXPECT_EQ(composer->form()->routeField()->options().first(), "via retal");
}

} // namespace
