/*
 * Exercises the services by their results: the counts that lead to a review request, the stored
 * orientation flag, push calls on the desktop and captures read back pixel by pixel. The fixture
 * gives a test its own temporary folder, a preferences file in it and a settable time. Calls that
 * return a task are run to their end by waitForTask before their effects are checked. The review
 * service reads the time through a callback, so assigning m_now moves its clock.
 */
#include "core/device/app_review_service.h"
#include "core/device/device_orientation_preference.h"
#include "core/device/push_service.h"
#include "core/device/screen_capture.h"
#include "core/storage/preferences.h"

#include "wait_for.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravela::tests {
namespace {

class FakeReviewFacility : public ReviewFacility
{
public:
    // What isAvailable answers; requests counts the calls to requestReview. Both coroutines end
    // without suspending.
    bool available = true;
    int requests = 0;

    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<> requestReview() override
    {
        ++requests;
        co_return;
    }
};

class DeviceServicesTest : public ::testing::Test
{
protected:
    QString preferencesPath() const { return m_folder.filePath(QStringLiteral("shared_preferences.json")); }

    // Declared before m_preferences, whose initializer asks this folder for its path. Members are
    // destroyed in reverse order, so the folder also outlives the preferences kept in it.
    QTemporaryDir m_folder;
    Preferences m_preferences { preferencesPath() };
    QDateTime m_now = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(DeviceServicesTest, ReviewIsAskedAfterTenConfirmations)
{
    auto facility = std::make_unique<FakeReviewFacility>();
    // Taken before the move: afterwards facility is null and the service owns the object, so this
    // reference is good for as long as review lives.
    FakeReviewFacility& fake = *facility;
    AppReviewService review(std::move(facility), [this] { return m_now; });
    struct Step
    {
        int total;
        int seen;
        int requests;
    };
    // 50 sets the baseline; a drop to 58 is only stored, so 62 counts 4 more from there.
    const Step steps[] = { { 50, 0, 0 }, { 55, 5, 0 }, { 60, 10, 1 }, { 58, 10, 1 }, { 62, 14, 1 } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.total);
        waitForTask(review.onPatientConfirmations(m_preferences, step.total));
        EXPECT_EQ(m_preferences.value(QString::fromLatin1(AppReviewService::totalKey)).toInt(), step.total);
        EXPECT_EQ(m_preferences.value(QString::fromLatin1(AppReviewService::seenKey)).toInt(), step.seen);
        // The last step has 14 seen, past the ten, and still one request: m_now has not moved
        // since the first, so the waiting period holds the second back.
        EXPECT_EQ(fake.requests, step.requests);
    }
    // A double holds whole numbers exactly up to 2^53. The milliseconds for this date are about
    // 1.7e12, far below that, so the conversion back loses nothing.
    EXPECT_EQ(qint64(m_preferences.value(QString::fromLatin1(AppReviewService::lastAtKey)).toDouble()),
        m_now.toMSecsSinceEpoch());

    // Asked again once 120 days have passed, not a day earlier.
    const QDateTime askedAt = m_now;
    m_now = askedAt.addDays(119);
    waitForTask(review.onPatientConfirmations(m_preferences, 63));
    EXPECT_EQ(fake.requests, 1);
    m_now = askedAt.addDays(120);
    waitForTask(review.onPatientConfirmations(m_preferences, 64));
    EXPECT_EQ(fake.requests, 2);
}

TEST_F(DeviceServicesTest, WithoutAReviewFacilityOnlyTheCountersMove)
{
    AppReviewService review(std::make_unique<UnavailableReviewFacility>(), [this] { return m_now; });
    for (int total : { 10, 30 })
        waitForTask(review.onPatientConfirmations(m_preferences, total));
    // The first total, 10, is the baseline and counts nothing; 30 then adds 20. That is past the
    // ten, yet no time of asking is stored, so the waiting period does not start.
    EXPECT_EQ(m_preferences.value(QString::fromLatin1(AppReviewService::seenKey)).toInt(), 20);
    EXPECT_FALSE(m_preferences.contains(QString::fromLatin1(AppReviewService::lastAtKey)));
}

TEST_F(DeviceServicesTest, OrientationPreferenceIsStoredOrRolledBack)
{
    DeviceOrientationPreference orientation(m_preferences);
    orientation.initialize();
    EXPECT_TRUE(orientation.isInitialized());
    EXPECT_FALSE(orientation.isEnabled());

    orientation.setEnabled(true);
    EXPECT_TRUE(orientation.isEnabled());
    EXPECT_TRUE(orientation.isObservingMetrics());
    EXPECT_TRUE(m_preferences.value(QString::fromLatin1(DeviceOrientationPreference::preferenceKey)).toBool());

    // A preferences file that cannot be written (its path is a folder): the flag and the observer go back,
    // and the caller hears of it.
    Preferences unwritable(m_folder.path());
    DeviceOrientationPreference failing(unwritable);
    EXPECT_ANY_THROW(failing.setEnabled(true));
    EXPECT_FALSE(failing.isEnabled());
    EXPECT_FALSE(failing.isObservingMetrics());
}

TEST_F(DeviceServicesTest, PushIsInertOnTheDesktop)
{
    PushService push;
    EXPECT_FALSE(push.isAvailable());
    int calls = 0;
    // One counter serves as both handlers, so a zero at the end speaks for the two of them.
    const auto count = [&calls](const QJsonObject&) { ++calls; };
    waitForTask(push.registerDevice());
    waitForTask(push.bindHandlers(count, count));
    waitForTask(push.unregister());
    EXPECT_FALSE(push.areHandlersBound());
    EXPECT_EQ(calls, 0);
}

TEST_F(DeviceServicesTest, CaptureRatioStaysBetweenOneAndTwo)
{
    struct Case
    {
        qreal window;
        qreal capture;
    };
    // 1.5 lies inside the range and passes unchanged, 3 is cut to 2, and 0.75 and even 0 rise to
    // 1.
    for (const Case& c :
        { Case { 3, 2 }, Case { 2, 2 }, Case { 1.5, 1.5 }, Case { 1, 1 }, Case { 0.75, 1 }, Case { 0, 1 } }) {
        SCOPED_TRACE(c.window);
        EXPECT_DOUBLE_EQ(ScreenCapture::captureRatio(c.window), c.capture);
    }
}

TEST_F(DeviceServicesTest, CaptureTakesTheBoundaryOnceShown)
{
    ScreenCapture capture;
    EXPECT_EQ(capture.captureScreen(), std::nullopt);
    QLabel boundary(QStringLiteral("Agenda"));
    boundary.resize(320, 200);
    capture.setBoundary(&boundary);
    EXPECT_EQ(capture.captureScreen(), std::nullopt);
    boundary.show();
    // The ratio is given here, so the size does not depend on the screen of the run: 320 by 200 at
    // 2 gives 640 by 400.
    const std::optional<QImage> image = ScreenCapture::render(&boundary, 2);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(640, 400));
    EXPECT_TRUE(capture.captureScreen().has_value());
}

// Paints itself in one colour whatever style sheet the run has.
class SolidWidget : public QWidget
{
public:
    SolidWidget(QColor colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

TEST_F(DeviceServicesTest, CaptureDrawsTheDialogsOpenOverTheWindow)
{
    QWidget window;
    window.resize(400, 300);
    auto* boundary = new SolidWidget(Qt::white, &window);
    boundary->setGeometry(window.rect());
    window.show();
    ScreenCapture capture;
    capture.setBoundary(boundary);

    // A dialog is a window of its own even with a parent, and boundary is its sibling, so drawing
    // boundary's own children would not include it. Declared after window, it is destroyed first,
    // before its parent could delete it.
    QDialog dialog(&window);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SolidWidget(Qt::red, &dialog));
    dialog.resize(100, 80);
    dialog.show();
    dialog.move(window.mapToGlobal(QPoint(150, 100)));
    // Lets the pending show, move and layout events run before positions are read.
    QApplication::processEvents();
    // The dialog's centre in the boundary's coordinates, taken through the screen's so that it
    // follows the dialog wherever it really lands. Placed as asked, it is (150 + 50, 100 + 40) =
    // (200, 140).
    const QPoint inside = dialog.mapToGlobal(QPoint(50, 40)) - boundary->mapToGlobal(QPoint(0, 0));
    std::optional<QImage> image = capture.captureScreen();
    ASSERT_TRUE(image.has_value());
    const qreal ratio = image->devicePixelRatio();
    // pixelColor counts image pixels, not widget units, hence the ratio: at 2, (200, 140) is read
    // at (400, 280).
    EXPECT_EQ(image->pixelColor(inside * ratio), QColor(Qt::red));
    EXPECT_EQ(image->pixelColor(QPoint(10, 10) * ratio), QColor(Qt::white));

    dialog.hide();
    image = capture.captureScreen();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelColor(inside * ratio), QColor(Qt::white));
}

} // namespace
} // namespace oravela::tests
