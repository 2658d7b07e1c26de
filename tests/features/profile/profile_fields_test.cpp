/*
 * Drives the editable parts of a profile page as real widgets and checks what they report, what
 * they show and what the keyboard can reach. The shared fixture holds a page with one auto-saving
 * text field and a plain line edit that takes the focus away from it; texts the field sends land
 * in a list, and the callback that settles a send is parked until the test answers it. The tests
 * for the other widgets use just the page, as parent for what they build themselves. Many controls
 * are found by the Portuguese label or tooltip a user sees, so a change of wording breaks these
 * tests too.
 */
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/profile/auto_save_text.h"
#include "features/profile/certificate_pfx_pick_button.h"
#include "features/profile/specialties_editor.h"
#include "features/profile/stamp_field.h"
#include "features/profile/widgets/notification_pref_actions.h"
#include "features/profile/widgets/stamp_preview.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// GoogleTest builds a new fixture object for each test, so the counts of sent texts start from
// zero every time and no unanswered send carries over.
class ProfileFieldsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the window that the page is shown in must be ready
        // before the lines below use it.
        ScreenTest::SetUp();
        page = show(new QWidget);
        other = new QLineEdit(page);
        field = new AutoSaveText(
            QStringLiteral("Telefone"), {},
            [this](const QString& text, AutoSaveText::Settled settled) {
                // Nothing is answered here: the text is recorded and the callback kept, so the
                // send stays in flight until answer() runs. A second send before that would
                // replace the kept callback, and the first could no longer be settled.
                sent.append(text);
                pending = std::move(settled);
            },
            page);
        other->show();
        field->show();
        // Leaving a field is a focus move, which only an active window sees.
        window().activateWindow();
        // activateWindow() only asks the window system, which may act late or not at all; this
        // call makes Qt treat the window as active at once, so the focus moves in leave() are
        // delivered.
        QApplication::setActiveWindow(&window());
    }

    // Plays a user who enters the field and goes out again. The field takes the focus first
    // because moving to the other edit causes a focus-out only if the field had the focus; without
    // that step a second leave() in a row would do nothing.
    void leave()
    {
        field->edit()->setFocus(Qt::OtherFocusReason);
        other->setFocus(Qt::OtherFocusReason);
    }

    // Settles the send in flight with the given outcome. It needs a send before it: a failed
    // ASSERT_TRUE ends this helper but not the test that called it.
    void answer(AutoSaveOutcome outcome)
    {
        ASSERT_TRUE(pending);
        // The slot is emptied before the callback runs, so a send started from inside the callback
        // can park its own without being wiped afterwards. It also makes a second answer to the
        // same send fail the check above.
        auto settled = std::exchange(pending, nullptr);
        settled(outcome);
    }

    QWidget* page = nullptr;
    QLineEdit* other = nullptr;
    AutoSaveText* field = nullptr;
    // Texts in the order they were sent, repeats included, so its size is the number of sends so
    // far.
    QStringList sent;
    // Empty while no send waits for an answer.
    AutoSaveText::Settled pending;
};

} // namespace

// Walks one text through its outcomes in order, and each step builds on the state the last one
// left. The count of sends goes 0, 1, 2, 3 and then stays at 3: first Enter, exit after the
// refusal, exit after the lost answer, then nothing more once the text is saved.
TEST_F(ProfileFieldsTest, AFieldSendsOnlyWhatTheServiceHasNotKept)
{
    field->setStoredText(QStringLiteral("(11) 1111-1111"));
    leave();
    EXPECT_TRUE(sent.isEmpty()) << "a loaded value is never sent back";

    retype(field->edit(), QStringLiteral("(11) 2222-2222"));
    QTest::keyClick(field->edit(), Qt::Key_Return);
    // No answer has been given yet, so the field must compare with the text in flight and not just
    // with the last saved one.
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(sent, QStringList { "(11) 2222-2222" }) << "Enter twice on a text in flight sends it once";

    answer(AutoSaveOutcome::refused);
    EXPECT_EQ(fieldFrameOf(field->edit())->errorText(), u"Não salvo. Saia do campo para tentar de novo.")
        << "a refused text is shown unsaved";
    leave();
    EXPECT_EQ(sent.size(), 2) << "a refused text goes again on the next exit";
    // A lost answer may have been kept: not told as refused, and the same text goes again.
    answer(AutoSaveOutcome::unconfirmed);
    EXPECT_EQ(fieldFrameOf(field->edit())->errorText(), u"Não confirmado. Saia do campo para enviar de novo.");
    leave();
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.last(), u"(11) 2222-2222");
    answer(AutoSaveOutcome::saved);
    EXPECT_TRUE(fieldFrameOf(field->edit())->errorText().isEmpty());
    // Both ways of sending, the exit and the Enter key, must stay quiet once the text is kept.
    leave();
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(sent.size(), 3) << "a kept text is not sent again";

    // A newly loaded value replaces the saved one as the text to compare with. If the field still
    // compared with the 2222 number, this exit would make a fourth send.
    field->setStoredText(QStringLiteral("(11) 3333-3333"));
    leave();
    EXPECT_EQ(sent.size(), 3);
}

// Follows a single line from blank to filled, removed and added again, reading the last report
// after each step.
TEST_F(ProfileFieldsTest, TheSpecialtiesEditorReportsEveryKeystroke)
{
    auto* editor = new SpecialtiesEditor({}, false, page);
    editor->show();
    QList<JsonList> reports;
    QObject::connect(editor, &SpecialtiesEditor::changed, [&](const JsonList& list) { reports.append(list); });
    ASSERT_EQ(editor->lineCount(), 1);
    QAbstractButton* removeButton = nullptr;
    // The remove button is picked by its tooltip; with one line in the editor there is a single
    // match.
    for (QAbstractButton* candidate : editor->findChildren<QAbstractButton*>())
        if (candidate->toolTip() == u"Remover especialidade")
            removeButton = candidate;
    ASSERT_TRUE(removeButton);
    EXPECT_FALSE(removeButton->isEnabled()) << "a single blank line cannot be removed";

    // The registration is typed first on purpose, to reach the state where a line has a number but
    // no specialty. The line then shows an error on its specialty field and is missing from the
    // reports.
    type(editor->registrationField(0), QStringLiteral("RQE 9"));
    EXPECT_EQ(fieldFrameOf(editor->areaField(0))->errorText(),
        QStringLiteral("Escreva a especialidade, senão o registro não é salvo"));
    EXPECT_TRUE(reports.last().isEmpty()) << "a registration without a specialty is left out";
    type(editor->areaField(0), QStringLiteral(" "));
    EXPECT_TRUE(removeButton->isEnabled()) << "spaces count as text for the remove button";
    type(editor->areaField(0), QStringLiteral("Pele"));
    // Five keys for "RQE 9", one for the space and four for "Pele" make 10. The space counts
    // although it changes nothing in the reported list.
    EXPECT_EQ(reports.size(), 10) << "every keystroke reports the list once";
    // The report holds "Pele" without the blank typed before it: the list is trimmed, while the
    // remove button above judges the raw text.
    EXPECT_EQ(reports.last(), (JsonList { { { "specialty", "Pele" }, { "registration", "RQE 9" } } }));
    EXPECT_TRUE(fieldFrameOf(editor->areaField(0))->errorText().isEmpty());

    // A line with text can be removed even when it is the only one, which leaves the editor with
    // no lines at all; the add button must then bring one back.
    removeButton->click();
    EXPECT_EQ(editor->lineCount(), 0);
    EXPECT_TRUE(reports.last().isEmpty()) << "removing the only line reports an empty list";
    ASSERT_TRUE(click(editor, "Especialidade"));
    EXPECT_EQ(editor->lineCount(), 1);

    // With its heading: the title, then the note in small muted text; a stored list gives a line each.
    auto* headed = new SpecialtiesEditor(
        { { { "specialty", "Pele" } }, { { "specialty", "Laser" }, { "registration", "RQE 7" } } }, true, page);
    headed->show();
    EXPECT_EQ(headed->lineCount(), 2);
    EXPECT_EQ(headed->registrationField(1)->text(), QStringLiteral("RQE 7"));
    EXPECT_TRUE(shows(headed, "Especialidades"));
    const QString note = QStringLiteral("Cada especialidade com seu registro (ex.: RQE). A 1ª é usada como principal.");
    // This loop checks the look of the note only if it finds it, and would pass with no match. The
    // check after the loop makes sure that the note is there.
    for (const QLabel* label : headed->findChildren<QLabel*>()) {
        if (label->text() != note)
            continue;
        EXPECT_EQ(label->property("textRole"), QVariant(QStringLiteral("caption")));
        // QFontInfo gives the size in pixels really used, also for a font set in points, where
        // QFont::pixelSize() would return -1.
        EXPECT_LT(QFontInfo(label->font()).pixelSize(), QFontInfo(headed->areaField(0)->font()).pixelSize());
    }
    EXPECT_TRUE(shows(headed, note));
}

// A stamp document given after the page was built still sits where the field reads in Tab order.
TEST_F(ProfileFieldsTest, TheTypedStampIsReachedByTabWhereItStands)
{
    auto* host = new QWidget(page);
    auto* column = new QVBoxLayout(host);
    auto* before = new QLineEdit(host);
    column->addWidget(before);
    auto* stamp = new StampField({ .modeChanged = [](const QString&) {}, .pick = [] {}, .remove = [] {} }, host);
    column->addWidget(stamp);
    auto* after = new QLineEdit(host);
    column->addWidget(after);
    page->show();
    host->show();
    QWidget* window = host->window();
    RichTextController document;
    // The editor appears only now, when the edit after the stamp already exists. Qt puts new
    // widgets at the end of the focus chain, so without an explicit place in the order Tab would
    // reach the editor after that last edit.
    stamp->setController(&document);
    ASSERT_TRUE(stamp->editor());
    // A hidden widget is skipped by Tab, so the walk waits until the text area can be seen.
    ASSERT_TRUE(waitUntil([&] { return stamp->editor()->textEdit()->isVisible(); }));
    before->setFocus(Qt::TabFocusReason);
    bool reachedEditor = false;
    // The limit of 40 ends the walk if Tab gets stuck or goes in circles. The key goes to
    // whichever widget has the focus in that round, as a real key press would.
    for (int i = 0; i < 40 && window->focusWidget() != after; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        // Once true it stays true, so the editor may be passed at any point of the walk.
        reachedEditor = reachedEditor || window->focusWidget() == stamp->editor()->textEdit();
    }
    EXPECT_EQ(window->focusWidget(), after);
    EXPECT_TRUE(reachedEditor) << "Tab passes the typed stamp before the field after it";
}

// Tab walks the lines as they read, each line's fields then its remove button, and the add button last,
// also after a line was added.
TEST_F(ProfileFieldsTest, TabWalksTheSpecialtiesInTheOrderTheyRead)
{
    auto* editor = new SpecialtiesEditor(
        { { { "specialty", "Pele" } }, { { "specialty", "Laser" }, { "registration", "RQE 7" } } }, false, page);
    page->show();
    editor->show();
    QAbstractButton* add = button(editor, QStringLiteral("Especialidade"));
    ASSERT_TRUE(add);
    // Presses Tab from the given widget and returns the stops in order, the start included. The
    // walk ends when the focus leaves the editor, is lost, or comes back to a stop already seen;
    // the limit of 20 leaves ample room for the 7 stops expected below.
    const auto walkFrom = [editor](QWidget* start) {
        QList<QWidget*> stops { start };
        start->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(editor->window()->focusWidget(), Qt::Key_Tab);
            QWidget* now = editor->window()->focusWidget();
            if (!now || !editor->isAncestorOf(now) || stops.contains(now))
                break;
            stops.append(now);
        }
        return stops;
    };
    // Finds the remove button of a line as the one whose parent widget also contains that line's
    // specialty field. This relies on each line having a container of its own. A miss gives null,
    // which makes the comparison of the lists fail.
    const auto removeOf = [editor](int line) -> QWidget* {
        for (QAbstractButton* candidate : editor->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == u"Remover especialidade"
                && candidate->parentWidget()->isAncestorOf(editor->areaField(line)))
                return candidate;
        }
        return nullptr;
    };
    EXPECT_EQ(walkFrom(editor->areaField(0)),
        (QList<QWidget*> { editor->areaField(0), editor->registrationField(0), removeOf(0), editor->areaField(1),
            editor->registrationField(1), removeOf(1), add }));
    add->click();
    ASSERT_EQ(editor->lineCount(), 3);
    EXPECT_EQ(editor->window()->focusWidget(), editor->areaField(2)) << "an added line takes the focus";
    // Starting on the second line makes the walk cross from a line built with the editor to the
    // added one, where a wrong order would show: the new fields must come before the add button,
    // not after it.
    EXPECT_EQ(walkFrom(editor->areaField(1)),
        (QList<QWidget*> { editor->areaField(1), editor->registrationField(1), removeOf(1), editor->areaField(2),
            editor->registrationField(2), removeOf(2), add }));
}

} // namespace oravela::tests

namespace oravela::tests {

// The two company buttons take turns: exactly one is visible at a given width, and both lead to
// the same callback.
TEST_F(ProfileFieldsTest, TheCompanyNotificationsButtonShortensOnNarrowWidths)
{
    int company = 0;
    auto* actions = new NotificationPrefActions(
        true, [] {}, [&] { ++company; }, page);
    actions->show();
    // 559 and 560 sit on either side of the switch. Going from 900 down to 320 checks that the
    // short button also comes back after the long one was shown.
    const std::pair<int, bool> cases[] = { { 559, false }, { 560, true }, { 900, true }, { 320, false } };
    QAbstractButton* own = button(actions, QStringLiteral("Minhas notificações"));
    ASSERT_TRUE(own);
    for (const auto& [width, wide] : cases) {
        actions->resize(width, actions->sizeHint().height());
        // Lets the pending layout work run, so that visibility and positions below belong to the
        // new width.
        QApplication::processEvents();
        EXPECT_EQ(actions->companyButton()->isVisible(), wide) << width;
        EXPECT_EQ(actions->shortCompanyButton()->isVisible(), !wide) << width;
        const QWidget* next = wide ? actions->companyButton() : actions->shortCompanyButton();
        // QRect::right() is x + width - 1, hence the extra 1. With a first button from 0 to 99 and
        // the next at 108, 108 - 99 - 1 gives a gap of 8.
        EXPECT_EQ(next->x() - own->geometry().right() - 1, wide ? 8 : 4) << width;
    }
    // QIcon has no equality operator, so both icons are drawn at the same size and their pixels
    // compared.
    EXPECT_EQ(own->icon().pixmap(18).toImage(), themedIcon(u"notifications", appColors().sage700).pixmap(18).toImage());
    EXPECT_EQ(actions->companyButton()->icon().pixmap(18).toImage(),
        appIcon(AppIconKind::building, appColors().sage700, 18).pixmap(18).toImage());
    // The last case left the width at 320, so the short button is the one on screen here.
    actions->shortCompanyButton()->click();
    EXPECT_EQ(company, 1);
    auto* mineOnly = new NotificationPrefActions(
        false, [] {}, [] {}, page);
    // Without the company option the accessor returns null, so callers have to check it before
    // use.
    EXPECT_FALSE(mineOnly->companyButton());
}

// The chosen file's name stands whole where the row has room, else on one line cut with "…"; the button
// keeps its file icon and answers a press.
TEST_F(ProfileFieldsTest, TheCertificateFileButtonCutsALongNameToItsRow)
{
    int presses = 0;
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pick = new CertificatePfxPickButton(QStringLiteral("Escolher .pfx"), row);
    layout->addWidget(pick);
    // The stretch takes the spare width, so the button is not spread over the whole row.
    layout->addStretch(1);
    QObject::connect(pick, &QPushButton::clicked, [&] { ++presses; });
    row->resize(600, 48);
    row->show();
    EXPECT_EQ(pick->icon().pixmap(18).toImage(),
        appIcon(AppIconKind::uploadFile, appColors().sage700, 18).pixmap(18).toImage());
    const QString longName = QStringLiteral("certificado-a1-dra-ana-souza-clinica-central-2027-renovado.pfx");
    const struct
    {
        int width;
        QString label;
        bool whole;
    } cases[] = {
        { 600, QStringLiteral("ana.pfx"), true },
        { 600, longName, false },
        { 260, longName, false },
        { 260, QStringLiteral("ana.pfx"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        pick->setText(c.label);
        row->resize(c.width, 48);
        QApplication::processEvents();
        const QString shown = pick->shownText();
        EXPECT_LE(pick->geometry().right(), c.width);
        // Whole means that the shown text equals the full label, character for character.
        EXPECT_EQ(shown == c.label, c.whole) << shown.toStdString();
        if (!c.whole) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
            // The ellipsis is a single character, so chopping one leaves the kept part. It must be
            // the start of the name, which rules out a cut in the middle or at the front.
            EXPECT_TRUE(longName.startsWith(shown.chopped(1)));
            // The text has to leave at least the 18 pixels of the icon free, or the two would
            // overlap.
            EXPECT_LT(pick->fontMetrics().horizontalAdvance(shown), pick->width() - 18);
            grabToPng(row, QStringLiteral("certificate-pick-cut-%1").arg(c.width));
        }
    }
    pick->click();
    EXPECT_EQ(presses, 1);
}

// An image on its way: the one button takes no press and turns a ring in place of its upload icon.
TEST_F(ProfileFieldsTest, TheStampImageSideWhileAnImageGoesUp)
{
    QStringList modes;
    int picks = 0;
    auto* stamp = new StampField(
        { .modeChanged = [&](const QString& mode) { modes.append(mode); }, .pick = [&] { ++picks; }, .remove = [] {} },
        page);
    stamp->resize(480, 200);
    stamp->show();
    EXPECT_FALSE(stamp->editor()) << "no typed stamp without its document";
    // The click has to report the new mode once through modeChanged. The test then sets the mode
    // itself and does not count on the click alone to switch the view.
    ASSERT_TRUE(click(stamp, QStringLiteral("Imagem")));
    EXPECT_EQ(modes, QStringList { QStringLiteral("image") });
    stamp->setMode(QStringLiteral("image"));
    // The ring is looked up once and read in both rounds below, so it must remain the same object
    // while the busy state changes.
    auto* ring = button(stamp, QStringLiteral("Enviar JPG ou PNG"))->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(ring);
    QList<QSize> hints;
    // Busy comes first and idle last, so the click after the loop meets an enabled button.
    for (const bool busy : { true, false }) {
        SCOPED_TRACE(busy);
        stamp->setBusy(busy);
        QAbstractButton* pick = button(stamp, QStringLiteral("Enviar JPG ou PNG"));
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->isEnabled(), !busy);
        EXPECT_EQ(ring->isBusy(), busy);
        // The ring takes the icon's room: the label does not move under it.
        hints.append(pick->sizeHint());
        // No image address is set in this test, so there is nothing to remove and nothing that
        // failed to load, busy or not.
        EXPECT_FALSE(button(stamp, QStringLiteral("Remover")));
        EXPECT_FALSE(shows(stamp, QStringLiteral("Não foi possível carregar o carimbo.")));
        grabToPng(stamp, busy ? QStringLiteral("stamp-image-busy") : QStringLiteral("stamp-image"));
    }
    EXPECT_EQ(hints.first(), hints.last());
    ASSERT_TRUE(click(stamp, QStringLiteral("Enviar JPG ou PNG")));
    EXPECT_EQ(picks, 1);
}

// A stored stamp shows whole in its box; one that cannot be loaded, or lives where nothing is fetched, says so.
TEST_F(ProfileFieldsTest, TheStampImageShowsWholeOrSaysItCannotBeLoaded)
{
    // At 300 by 60 the image is 5:1, and its one flat colour makes it easy to tell from the box
    // when pixels are counted below.
    QImage wide(300, 60, QImage::Format_ARGB32);
    wide.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    // Only this path is given an answer here; the missing file in the table below is left without
    // one.
    service().on("GET", "/files/stamp.png", FakeAnswer::text(png, 200, "image/png"));
    auto* stamp = new StampField({ .modeChanged = [](const QString&) {}, .pick = [] {}, .remove = [] {} }, page);
    stamp->resize(480, 320);
    stamp->show();
    stamp->setMode(QStringLiteral("image"));
    const QString origin = service().origin().toString();
    const struct
    {
        QString address;
        bool loads;
    } cases[] = {
        { origin + QStringLiteral("/files/stamp.png"), true },
        { origin + QStringLiteral("/files/missing.png"), false },
        { QStringLiteral("http://192.168.0.9/stamp.png"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        stamp->setImageAddress(c.address);
        auto* preview = stamp->findChild<StampPreview*>();
        ASSERT_TRUE(preview);
        // Loading ends later than the call that starts it. Waiting for either result lets the
        // checks below judge which one came; waiting for the image alone would time out in the
        // failing cases.
        ASSERT_TRUE(
            waitUntil([&] { return preview->isVisible() && (preview->showsImage() || preview->isUnreadable()); }));
        EXPECT_EQ(preview->showsImage(), c.loads);
        EXPECT_EQ(shows(stamp, QStringLiteral("Não foi possível carregar o carimbo.")), !c.loads);
        // The box keeps its height in both outcomes, so a failed load does not move what stands
        // below it.
        EXPECT_EQ(preview->height(), 96);
        // Both actions are offered for an unreadable stamp too, so the user can still replace or
        // delete it.
        EXPECT_TRUE(button(stamp, QStringLiteral("Trocar imagem")));
        EXPECT_TRUE(button(stamp, QStringLiteral("Remover")));
        if (c.loads) {
            // Scaled to fit: the stamp keeps its 5:1 shape whole inside the box, on white.
            const QImage drawn = preview->grab().toImage();
            int across = 0;
            int down = 0;
            // Counts the blue pixels along the middle row, and the next loop does so along the
            // middle column, which gives the drawn width and height of the stamp.
            for (int x = 0; x < drawn.width(); ++x)
                across += drawn.pixelColor(x, drawn.height() / 2) == QColor(Qt::darkBlue) ? 1 : 0;
            for (int y = 0; y < drawn.height(); ++y)
                down += drawn.pixelColor(drawn.width() / 2, y) == QColor(Qt::darkBlue) ? 1 : 0;
            // Stops before the division below if no blue was found.
            ASSERT_GT(down, 0);
            // The tolerance leaves room for a pixel lost at an edge: 300 by 59 gives about 5.08
            // and still passes, while a stamp stretched to fill the box would not keep the ratio.
            EXPECT_NEAR(double(across) / down, 5.0, 0.2);
            EXPECT_LT(across, drawn.width());
            EXPECT_LT(down, drawn.height());
            EXPECT_EQ(drawn.pixelColor(2, drawn.height() / 2), QColor(Qt::white));
            grabToPng(stamp, QStringLiteral("stamp-image-shown"));
        }
    }
}

} // namespace oravela::tests
