// The sidebar's partner banner on the demo service: one impression per banner however often the shell is laid
// out, a click per tap, nothing counted for an advertisement without an id, nothing shown without one.

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/home/sidebar_ad_banner.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class SidebarAdBannerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
    }
};

} // namespace

TEST_F(SidebarAdBannerTest, ItCountsOneImpressionAndAClickPerTap)
{
    auto* banner = new SidebarAdBanner(show(new QWidget));
    ASSERT_TRUE(waitUntil([banner] { return banner->isVisible() && shows(banner, "Parceiro"); }));
    EXPECT_TRUE(shows(banner, QString::fromUtf8("Distribuidora Vida Médica")));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/experience/ads/42/impression").size() == 1; }));
    banner->resize(200, 90);
    banner->hide();
    banner->show();
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/experience/ads/42/click").size() == 2; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/experience/ads/42/impression").size(), 1u);
    EXPECT_EQ(devService().store().find("sidebar_ads", "42")->value("clicks").toInt(), 2);

    // The keyboard reaches the card and presses it as a tap.
    EXPECT_EQ(banner->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    banner->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banner, Qt::Key_Space);
    QTest::keyClick(banner, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/experience/ads/42/click").size() == 4; }));
}

TEST_F(SidebarAdBannerTest, ABannerInAHiddenSidebarIsCountedOnlyOnceTheSidebarShows)
{
    QWidget* window = show(new QWidget);
    auto* sidebar = new QWidget(window);
    sidebar->hide();
    auto* banner = new SidebarAdBanner(sidebar);
    ASSERT_TRUE(waitUntil([banner] { return banner->ad().has_value(); }));
    settleLayouts();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/experience/ads/42/impression").empty())
        << "a banner nobody sees is no impression";

    sidebar->show();
    EXPECT_TRUE(banner->isVisible());
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/experience/ads/42/impression").size() == 1; }));
    sidebar->hide();
    sidebar->show();
    settleLayouts();
    EXPECT_EQ(service().requestsTo("POST", "/v1/experience/ads/42/impression").size(), 1u);
}

TEST_F(SidebarAdBannerTest, WithoutAnAdNothingShowsAndWithoutAnIdNothingIsCounted)
{
    service().replace("GET", "/v1/experience/ads", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "ad", QJsonValue::Null } });
    });
    auto* empty = new SidebarAdBanner(show(new QWidget));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/experience/ads").empty(); }));
    settleLayouts();
    EXPECT_FALSE(empty->isVisible());

    service().replace("GET", "/v1/experience/ads", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "ad", QJsonObject {} } });
    });
    auto* anonymous = new SidebarAdBanner(show(new QWidget));
    ASSERT_TRUE(waitUntil([anonymous] { return anonymous->isVisible(); }));
    QTest::mouseClick(anonymous, Qt::LeftButton, {}, QPoint(5, 5));
    settleLayouts();
    for (const RecordedRequest& request : service().requests())
        EXPECT_FALSE(request.path.contains(u"/v1/experience/ads/")) << request.path.toStdString();
}

TEST_F(SidebarAdBannerTest, ALongTitleEndsInAnEllipsisOnItsSecondLineUnderTheBuildingMark)
{
    const QString title = QStringLiteral("Insumos com 10% off para clínicas parceiras em todo o estado durante o mês");
    devService().store().update("sidebar_ads", "42", QJsonObject { { "title", title } });
    auto* host = show(new QWidget);
    host->resize(180, 200);
    auto* banner = new SidebarAdBanner(host);
    ASSERT_TRUE(waitUntil([banner] { return banner->isVisible() && shows(banner, "Parceiro"); }));
    banner->setFixedWidth(180);
    settleLayouts();
    auto* shown = banner->findChild<ElidedLabel*>(QStringLiteral("sidebarAdTitle"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->toolTip(), title) << "cut: the whole title shows as its tooltip";
    EXPECT_LE(shown->height(), 2 * QFontMetrics(shown->font()).lineSpacing() + 4) << "two lines at most";
    const auto* mark = banner->findChild<QLabel*>(QStringLiteral("sidebarAdMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->pixmap().toImage(), appIconPixmap(AppIconKind::building, appColors().inkMuted, 12).toImage());
    grabToPng(banner, QStringLiteral("sidebar_ad_banner_long_title"));
}
