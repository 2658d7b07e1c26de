// Style properties read by the style sheet: set before a widget's first polish, after it, or to the value it
// already holds, the widget shows the rule of its current value.

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QLabel>
#include <QLineEdit>

namespace oravela::tests {
namespace {

class StylePropertyTest : public KitTest
{
};

QLabel* findLabel(const QWidget* root, const char* text)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == QString::fromUtf8(text))
            return label;
    }
    return nullptr;
}

struct RoleLook
{
    const char* role;
    int pixelSize;
    QColor color;
};

TEST_F(StylePropertyTest, ALabelShowsTheRoleItHoldsBeforeAndAfterItsFirstPolish)
{
    auto* label = new QLabel(QStringLiteral("Total"));
    // Measured before it is polished, as a layout may do: the style sheet has answered for it once already.
    ASSERT_GT(label->sizeHint().width(), 0);
    setStyleProperty(label, "textRole", QStringLiteral("title"));
    place(label);
    ASSERT_TRUE(waitUntil([&] { return label->isVisible(); }));
    EXPECT_EQ(label->font().pixelSize(), 20);
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);

    const RoleLook looks[] = {
        { "caption", 12, appColors().inkMuted },
        { "caption", 12, appColors().inkMuted }, // the same value again
        { "danger", 14, appColors().danger },
    };
    for (const RoleLook& look : looks) {
        setStyleProperty(label, "textRole", QString::fromLatin1(look.role));
        EXPECT_EQ(label->font().pixelSize(), look.pixelSize) << look.role;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), look.color) << look.role;
    }
}

TEST_F(StylePropertyTest, AFieldsErrorSetBeforeItIsShownColoursItsNote)
{
    auto* frame = new AppFieldFrame(QStringLiteral("Nome"), new QLineEdit);
    frame->setHelperText(QStringLiteral("Como no documento"));
    frame->setErrorText(QStringLiteral("Informe o nome"));
    place(frame);
    ASSERT_TRUE(waitUntil([&] { return frame->isVisible(); }));
    QLabel* note = findLabel(frame, "Informe o nome");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->palette().color(QPalette::WindowText), appColors().danger);
    EXPECT_TRUE(frame->findChild<QLineEdit*>()->property("error").toBool());

    frame->setErrorText(QString());
    note = findLabel(frame, "Como no documento");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->palette().color(QPalette::WindowText), appColors().inkMuted);
    EXPECT_FALSE(frame->findChild<QLineEdit*>()->property("error").toBool());
}

TEST_F(StylePropertyTest, AFieldShrinksBackOnceItsErrorIsGone)
{
    auto* grid = new FormFieldGrid;
    auto* date = new AppFieldFrame(QStringLiteral("Data"), new QLineEdit);
    auto* time = new AppFieldFrame(QStringLiteral("Horário"), new QLineEdit);
    grid->addFieldRow({ date, time });
    grid->setTwoColumns(true);
    place(grid);
    ASSERT_TRUE(waitUntil([&] { return time->isVisible(); }));
    settleLayouts();
    time->setErrorText(QStringLiteral("Informe um horário válido."));
    settleLayouts();
    EXPECT_GT(time->height(), date->height());
    time->setErrorText(QString());
    settleLayouts();
    // Side by side again at one height, the labels on one line.
    EXPECT_EQ(time->height(), date->height());
    EXPECT_EQ(time->findChild<QLineEdit*>()->y(), date->findChild<QLineEdit*>()->y());
}

} // namespace
} // namespace oravela::tests
