// The foot of an entry's view card: what it offers at each width and that each button runs its own action.

#include "core/widgets/buttons/app_icon_button.h"
#include "features/clinical_history/widgets/record_view_actions.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Lays the action row out at set widths, with and without a WhatsApp action, and compares what it
// shows and what its buttons run. The cases sit on both sides of 380 pixels, where the row changes
// between short and full labels. Reading the buttons and clicking them both follow the order of
// the row's children, so the expected lists check order as well as content.
class RecordViewActionsTest : public ScreenTest
{
};

// What a user sees, in order: the buttons' texts, or their tooltips when they only show an icon.
QStringList shownActions(QWidget* row)
{
    QStringList shown;
    // isVisibleTo asks whether a button would show along with the row, so one the row has hidden
    // itself drops out of the list.
    for (QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(row))
            shown.append(button->text().isEmpty() ? "icon:" + button->toolTip() : button->text());
    }
    return shown;
}

TEST_F(RecordViewActionsTest, LabelsFollowTheRowsOwnWidth)
{
    const struct
    {
        int width;
        bool whatsApp;
        QStringList shown;
    } cases[] = {
        { 379, true, { "Copiar", "Exportar", "icon:WhatsApp" } },
        { 380, true, { "Copiar tudo", "Exportar", "WhatsApp" } },
        { 700, true, { "Copiar tudo", "Exportar", "WhatsApp" } },
        { 300, false, { "Copiar", "Exportar" } },
        { 380, false, { "Copiar tudo", "Exportar" } },
    };
    for (const auto& c : cases) {
        QStringList ran;
        auto* host = show(new QWidget);
        // An empty function stands for "no WhatsApp", and the row is then expected to have no such
        // button at all.
        auto* row = new RecordViewActions([&ran] { ran.append("copy"); }, [&ran] { ran.append("export"); },
            c.whatsApp ? std::function<void()>([&ran] { ran.append("whatsapp"); }) : std::function<void()>(), host);
        row->show();
        // The width is set on the row itself, not on its host, so the labels must follow the row's
        // own size.
        row->resize(c.width, row->sizeHint().height());
        EXPECT_EQ(row->isNarrow(), c.width < 380) << c.width;
        EXPECT_EQ(shownActions(row), c.shown) << c.width;
        // Pictures are taken at 379 and 380 only, one for each form of the row.
        if (c.whatsApp && c.width <= 380)
            grabToPng(row, QStringLiteral("record_view_actions_%1").arg(c.width));
        for (QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(row))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(ran, c.whatsApp ? QStringList({ "copy", "export", "whatsapp" }) : QStringList({ "copy", "export" }))
            << c.width;
    }
}

} // namespace
