// The shadow painted under the auth card and the gold button: it stays just under its target, moves,
// hides and goes away with it.

#include "features/auth/widgets/drop_shadow_underlay.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The geometry tests repeat the offset of 6 and the blur of 16 as plain numbers, so a change here
// must be made there too.
DropShadowLook buttonLook()
{
    return DropShadowLook { .color = QColor(0, 0, 0, 90),
        .offset = { 0, 6 },
        .blurRadius = 16,
        .cornerRadius = 8,
        .hiddenWhileDisabled = true };
}

DropShadowUnderlay* underlayOf(QWidget* parent)
{
    return parent->findChild<DropShadowUnderlay*>(QString(), Qt::FindDirectChildrenOnly);
}

struct Page
{
    QWidget window;
    // Members are built in declaration order, so the window exists before its layout.
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QWidget* target = new QWidget;

    Page()
    {
        window.resize(400, 300);
        target->setFixedHeight(50);
        // The target has no parent yet. It gets the window as parent in addWidget below, so the
        // underlay has to follow it there to be found by underlayOf().
        new DropShadowUnderlay(target, buttonLook());
        layout->addWidget(target);
        window.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(DropShadowUnderlayTest, SitsJustUnderItsTargetInTheTargetsParent)
{
    Page page;
    DropShadowUnderlay* underlay = underlayOf(&page.window);
    ASSERT_NE(underlay, nullptr);
    EXPECT_TRUE(underlay->isVisible());
    // Moved down by 6 and grown by 16 on each side: a target at y 100 and 50 high gives an
    // underlay at y 90 and 82 high.
    EXPECT_EQ(underlay->geometry(), page.target->geometry().translated(0, 6).adjusted(-16, -16, 16, 16));
    const QObjectList siblings = page.window.children();
    // Qt paints siblings in the order of this list, so the place just before the target is the one
    // directly beneath it.
    EXPECT_EQ(siblings.indexOf(underlay) + 1, siblings.indexOf(page.target));
    EXPECT_TRUE(underlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(DropShadowUnderlayTest, FollowsTheTargetsGeometry)
{
    Page page;
    page.layout->setContentsMargins(40, 50, 40, 50);
    // Applies the new margins at once instead of waiting for a posted layout event.
    page.layout->activate();
    EXPECT_EQ(
        underlayOf(&page.window)->geometry(), page.target->geometry().translated(0, 6).adjusted(-16, -16, 16, 16));
}

TEST(DropShadowUnderlayTest, HidesWithTheTargetAndWhileItIsDisabled)
{
    Page page;
    DropShadowUnderlay* underlay = underlayOf(&page.window);
    page.target->setEnabled(false);
    EXPECT_FALSE(underlay->isVisible());
    page.target->setEnabled(true);
    EXPECT_TRUE(underlay->isVisible());
    page.target->hide();
    EXPECT_FALSE(underlay->isVisible());
    page.target->show();
    EXPECT_TRUE(underlay->isVisible());
}

TEST(DropShadowUnderlayTest, GoesAwayWithTheTarget)
{
    Page page;
    QPointer<DropShadowUnderlay> underlay = underlayOf(&page.window);
    delete page.target;
    // Carries out pending deleteLater() calls, which otherwise wait for an event loop; the
    // QPointer turns null once the underlay is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(underlay.isNull());
}

TEST(DropShadowUnderlayTest, PaintsTheShadowBelowAndAroundTheTarget)
{
    Page page;
    const QImage frame = page.window.grab().toImage();
    const QRect target = page.target->geometry();
    // The shadow's area reaches 6 + 16 = 22 pixels below the target, so 8 is within it and 60 is
    // well outside.
    const QColor below = frame.pixelColor(target.center().x(), target.bottom() + 8);
    const QColor farAway = frame.pixelColor(target.center().x(), target.bottom() + 60);
    EXPECT_LT(below.lightness(), farAway.lightness());
}
